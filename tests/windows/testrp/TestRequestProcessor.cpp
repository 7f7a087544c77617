// A stand-in for the package's request processor: an in-process COM server
// registered under the package's class id and ProgID, with the five
// operations through IDispatch (BSTR in and out, HRESULT and EXCEPINFO on
// errors). Each call is relayed to the sandbox company. TARVOLAQB_TESTRP_FAULT
// makes it fail as the package does: "not-installed" (the class is not known),
// "not-installed-64bit" (only the 64-bit build is not known), "file-in-use"
// (BeginSession refuses the company file), "busy:N[:HRESULT]" (the first N
// calls of the process are refused as the package refuses them while the
// company file is busy; HRESULT 0x8004041B unless given).
// winsock2.h must come before windows.h, and windows.h before oleauto.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <oleauto.h>
// clang-format on

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SandboxRelay.h"
#include "gateway/com/WideText.h"

namespace {

using tarvolaqb::com::Frame;
using tarvolaqb::com::OperationError;

// Used both to register the class and to check the class asked for in DllGetClassObject; the
// ProgID also names the source in error details.
constexpr wchar_t kClassId[] = L"{45F5708E-3B43-4FA8-BE7E-A5F1849214CB}";
constexpr wchar_t kProgId[] = L"QBXMLRP2.RequestProcessor";
// An operation's DISPID is its index plus one, and kArgumentCounts holds its argument count at the
// same index, so DISPID 3, ProcessRequest, takes 2 arguments.
constexpr const wchar_t* kOperations[] = {L"OpenConnection2", L"BeginSession", L"ProcessRequest",
                                          L"EndSession", L"CloseConnection"};
constexpr UINT kArgumentCounts[] = {3, 2, 2, 1, 0};

// Set by DllMain, so DllRegisterServer registers this DLL's path rather than the host program's.
HMODULE module = nullptr;
// Counts RequestProcessor2 objects alive in the process; DllCanUnloadNow allows unloading only at
// zero.
std::atomic<long> liveObjects{0};

// Read anew on every call; the zeroed buffer gives an empty string when the variable is unset.
std::string Fault() {
    char value[64] = {};
    GetEnvironmentVariableA("TARVOLAQB_TESTRP_FAULT", value, sizeof value);
    return value;
}

// The package's texts for a busy company file.
std::string BusyText(std::uint32_t hresult) {
    // Any code not listed, the default 0x8004041B among them, gets the text about being unable to
    // lock the company file.
    switch (hresult) {
        case 0x80040408:
            return "Could not start QuickBooks.";
        case 0x8004040A:
            return "A QuickBooks company data file is already open and it is different from the one "
                   "requested.";
        case 0x80040410:
            return "The QuickBooks company data file is currently open in a mode other than the one "
                   "specified by your application.";
        case 0x80040414:
            return "A modal dialog box is showing in the QuickBooks user interface. Your application "
                   "cannot access QuickBooks until the user dismisses the dialog box.";
        case 0x80040422:
            return "This application requires Single User file access mode and there is already "
                   "another application sharing data with this QuickBooks company data file.";
        case 0x80040424:
            return "QuickBooks did not finish its initialization. Please try again later.";
        default:
            return "Unable to lock the necessary information to allow this application to access the "
                   "company file. Try again later.";
    }
}

// Counts calls across every object in the process, and only while a busy fault is set.
std::atomic<long> callsSoFar{0};

// Refuses the call as busy while the "busy:N" fault still holds.
void RefuseWhileBusy() {
    const std::string fault = Fault();
    // Any fault not starting with "busy:" lets the call through without counting it.
    if (fault.rfind("busy:", 0) != 0) return;
    char* end = nullptr;
    const long calls = std::strtol(fault.c_str() + 5, &end, 10);
    // "busy:2:80040414" gives 2 calls refused with 0x80040414; "busy:3" leaves end at the
    // terminator, so the code is 0x8004041B. The third call under "busy:2" passes, since the
    // counter reaches 3.
    const std::uint32_t hresult =
        *end == ':' ? static_cast<std::uint32_t>(std::strtoul(end + 1, nullptr, 16)) : 0x8004041B;
    if (++callsSoFar <= calls) throw OperationError(BusyText(hresult), hresult);
}

std::wstring TextArgument(const DISPPARAMS& params, UINT index) {
    VARIANT text;
    VariantInit(&text);
    // IDispatch passes arguments last one first, so with 3 arguments index 0 is rgvarg[2].
    VARIANT& argument = params.rgvarg[params.cArgs - 1 - index];
    // Converts other types to text, such as a number; a failure reaches Invoke as an exception
    // with code DISP_E_TYPEMISMATCH.
    if (FAILED(VariantChangeType(&text, &argument, 0, VT_BSTR)))
        throw OperationError("a text argument", DISP_E_TYPEMISMATCH);
    // Copies by the BSTR's own length before freeing it with VariantClear.
    std::wstring value(text.bstrVal, SysStringLen(text.bstrVal));
    VariantClear(&text);
    return value;
}

int NumberArgument(const DISPPARAMS& params, UINT index) {
    VARIANT number;
    VariantInit(&number);
    VARIANT& argument = params.rgvarg[params.cArgs - 1 - index];
    if (FAILED(VariantChangeType(&number, &argument, 0, VT_I4)))
        throw OperationError("a number argument", DISP_E_TYPEMISMATCH);
    return number.lVal;
}

// Each object owns its own SandboxRelay, so each has its own connection to the sandbox, closed
// when the last reference is released.
class RequestProcessor2 : public IDispatch {
public:
    RequestProcessor2() { ++liveObjects; }
    virtual ~RequestProcessor2() { --liveObjects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Atomic counts keep AddRef and Release correct when called from several threads.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Offers no type information, so callers must look up DISPIDs through GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Names match without regard to case; an unknown name gets DISPID_UNKNOWN and makes the result
    // DISP_E_UNKNOWNNAME, while known names in the same call still get their DISPIDs.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            for (DISPID id = 0; id < 5; ++id)
                if (_wcsicmp(names[i], kOperations[id]) == 0) ids[i] = id + 1;
            if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
        }
        return result;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT*) override {
        // Checks run before any work: a known DISPID, a method call, no named arguments and
        // exactly the operation's argument count.
        if (id < 1 || id > 5) return DISP_E_MEMBERNOTFOUND;
        if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        if (!params || params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        if (params->cArgs != kArgumentCounts[id - 1]) return DISP_E_BADPARAMCOUNT;
        try {
            const std::wstring text = Run(id, *params);
            if (result) {
                VariantInit(result);
                // Only BeginSession and ProcessRequest hand back text; the others leave the result
                // VT_EMPTY.
                if (id == 2 || id == 3) {
                    result->vt = VT_BSTR;
                    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
                }
            }
            return S_OK;
        } catch (const OperationError& error) {
            // DISP_E_EXCEPTION tells the caller that the real HRESULT and message are in the
            // EXCEPINFO filled here.
            if (exception) {
                *exception = EXCEPINFO{};
                exception->scode = static_cast<SCODE>(error.hresult());
                exception->bstrSource = SysAllocString(kProgId);
                const std::wstring message = tarvolaqb::com::FromUtf8(error.what());
                exception->bstrDescription =
                    SysAllocStringLen(message.data(), static_cast<UINT>(message.size()));
            }
            return DISP_E_EXCEPTION;
        }
    }

private:
    // The busy check comes first, before any argument is converted, so a refused call counts
    // toward N whatever it carries. Numbers travel in the frame as decimal text, and the reply
    // goes through ReplyResult and back to UTF-16.
    std::wstring Run(DISPID id, const DISPPARAMS& params) {
        using tarvolaqb::com::FromUtf8;
        using tarvolaqb::com::ToUtf8;
        RefuseWhileBusy();
        Frame request;
        switch (id) {
            case 1:
                request = {"OpenConnection2", ToUtf8(TextArgument(params, 0)),
                           ToUtf8(TextArgument(params, 1)), std::to_string(NumberArgument(params, 2))};
                break;
            case 2:
                // The file-in-use fault refuses only BeginSession, after the busy check, and
                // nothing reaches the sandbox.
                if (Fault() == "file-in-use")
                    throw OperationError(
                        "The QuickBooks company data file is currently open in a mode other than the "
                        "one specified by your application.",
                        0x80040410);
                request = {"BeginSession", ToUtf8(TextArgument(params, 0)),
                           std::to_string(NumberArgument(params, 1))};
                break;
            case 3:
                request = {"ProcessRequest", ToUtf8(TextArgument(params, 0)),
                           ToUtf8(TextArgument(params, 1))};
                break;
            case 4:
                request = {"EndSession", ToUtf8(TextArgument(params, 0))};
                break;
            default:
                request = {"CloseConnection"};
        }
        return FromUtf8(tarvolaqb::com::ReplyResult(relay_.Exchange(request)));
    }

    // Starts at 1 for the creator's reference; CreateInstance drops it once QueryInterface has
    // added the caller's.
    std::atomic<ULONG> references_{1};
    tarvolaqb::testrp::SandboxRelay relay_;
};

// A single static instance; AddRef and Release count nothing and never delete it.
class ClassFactory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The new object starts at 1, a successful QueryInterface makes it 2 and Release leaves the
    // caller's 1; a failed QueryInterface leaves 0, and the object deletes itself.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        RequestProcessor2* processor = new RequestProcessor2();
        const HRESULT hr = processor->QueryInterface(iid, object);
        processor->Release();
        return hr;
    }
    // Locks are ignored; only the live object count decides whether the DLL can unload.
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

ClassFactory factory;

// Creates the key if missing; a null name sets the key's default value. The size counts the
// terminating null, so "Apartment" takes 20 bytes.
bool SetValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) module = instance;
    return TRUE;
}

// The class id is checked first, and the fault is read on every request; "not-installed-64bit" is
// compiled only into the 64-bit build, so the 32-bit build still serves the class.
HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
    CLSID ours;
    CLSIDFromString(kClassId, &ours);
    if (!IsEqualCLSID(classId, ours)) return CLASS_E_CLASSNOTAVAILABLE;
    const std::string fault = Fault();
#ifdef _WIN64
    if (fault == "not-installed-64bit") return REGDB_E_CLASSNOTREG;
#endif
    if (fault == "not-installed") return REGDB_E_CLASSNOTREG;
    return factory.QueryInterface(iid, object);
}

HRESULT WINAPI DllCanUnloadNow() {
    return liveObjects == 0 ? S_OK : S_FALSE;
}

// Writes the class key, its InprocServer32 path with apartment threading, and the links from class
// to ProgID and back; the && chain stops at the first failed write, and any failure gives
// E_ACCESSDENIED.
HRESULT WINAPI DllRegisterServer() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(module, path, MAX_PATH);
    const std::wstring classKey = std::wstring(L"CLSID\\") + kClassId;
    const bool ok =
        SetValue(HKEY_CLASSES_ROOT, classKey, nullptr, L"RequestProcessor2 Class") &&
        SetValue(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", nullptr, path) &&
        SetValue(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment") &&
        SetValue(HKEY_CLASSES_ROOT, classKey + L"\\ProgID", nullptr, kProgId) &&
        SetValue(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID", nullptr, kClassId);
    return ok ? S_OK : E_ACCESSDENIED;
}

HRESULT WINAPI DllUnregisterServer() {
    // Results are ignored, so the call returns S_OK even if a key was already gone.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClassId).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    return S_OK;
}

}  // extern "C"
