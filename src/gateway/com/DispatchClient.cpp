/*
 * Calls the package's request processor COM class by late binding. Server creates the instance on
 * first use. Each operation packs its arguments in an Arguments object, and the local Call looks
 * up the method by name and invokes it through IDispatch. Every failure ends in Fail, which throws
 * a DispatchError with a UTF-8 message and the HRESULT, preferring the server's own description.
 * The client owns both the server reference and the COM initialisation it made, and releases them
 * in its destructor.
 */
#include "gateway/com/DispatchClient.h"

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <string>
#include <vector>

#include "gateway/com/WideText.h"

namespace tarvolaqb::com {
namespace {

// CLSID of QBXMLRP2Lib.RequestProcessor2.
constexpr wchar_t kRequestProcessorClassId[] = L"{45F5708E-3B43-4FA8-BE7E-A5F1849214CB}";

// Asks the system for the message of an HRESULT in a buffer the system allocates, then frees that
// buffer. Trailing line breaks and spaces are stripped from the text. A code with no message gives
// an empty text.
std::wstring SystemText(HRESULT hr) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return text;
}

// The server's own text is what the package says to the user ("QuickBooks
// found an error when parsing the provided XML text stream."), passed on
// unchanged; without one, what failed and the system's text for the HRESULT.
[[noreturn]] void Fail(const std::wstring& what, HRESULT hr, const std::wstring& serverText = {}) {
    if (!serverText.empty()) throw DispatchError(ToUtf8(serverText), hr);
    wchar_t code[16];
    // Formats the code as "0x" and eight upper-case hex digits, so an HRESULT of 5 gives
    // "0x00000005". That is eleven characters with the terminator, within the 16-character buffer.
    swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    std::wstring systemText = SystemText(hr);
    // Not every system has a text for it (Wine has none).
    if (systemText.empty()) {
        if (hr == REGDB_E_CLASSNOTREG)
            systemText = L"Class not registered";
        else if (hr == REGDB_E_KEYMISSING)
            systemText = L"Could not find the key in the registry";
        else if (hr == REGDB_E_READREGDB)
            systemText = L"Could not read key from registry";
        else if (hr == REGDB_E_KEYMISSING)
            systemText = L"Could not find the key in the registry";
        else
            systemText = L"error";
    }
    // The text has the form "what: system text (code)", and the HRESULT travels with the exception
    // for callers to test.
    throw DispatchError(ToUtf8(what + L": " + systemText + L" (" + code + L")"), hr);
}

// Owns the BSTR and VARIANT arguments of one call.
class Arguments {
public:
    // Clears every VARIANT in values_, which frees each BSTR that AddText allocated. reversed_
    // holds only shallow copies of the same values, so it is not cleared.
    ~Arguments() {
        for (VARIANT& v : values_) VariantClear(&v);
    }
    void AddText(const std::wstring& text) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        // Copies by length, so the string keeps its exact size, including any embedded null
        // characters.
        v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        values_.push_back(v);
    }
    void AddInteger(int value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        values_.push_back(v);
    }
    // IDispatch takes the arguments last first.
    DISPPARAMS Params() {
        // The reversed copy is kept in a member so that the pointer in the returned DISPPARAMS
        // stays valid. It lasts until Params is called again or the Arguments object is destroyed.
        reversed_.assign(values_.rbegin(), values_.rend());
        // With no arguments, the array pointer is null and the count is zero, as CloseConnection
        // needs.
        return DISPPARAMS{reversed_.empty() ? nullptr : reversed_.data(), nullptr,
                          static_cast<UINT>(reversed_.size()), 0};
    }

private:
    std::vector<VARIANT> values_;
    std::vector<VARIANT> reversed_;
};

}  // namespace

RequestProcessorClient::RequestProcessorClient() = default;

// The server reference is released before COM is uninitialised on this thread.
RequestProcessorClient::~RequestProcessorClient() {
    if (server_) server_->Release();
    if (comInitialised_) CoUninitialize();
}

IDispatch* RequestProcessorClient::Server() {
    if (server_) return server_;
    // COM is uninitialised later only if this call succeeded. S_FALSE (already initialised) also
    // counts as success and must be balanced. A failed initialisation still goes on to try
    // creating the instance.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comInitialised_ = SUCCEEDED(init);
    CLSID classId;
    HRESULT hr = CLSIDFromString(kRequestProcessorClassId, &classId);
    if (FAILED(hr)) Fail(L"The QuickBooks XML Request Processor class id is not valid", hr);
    // Accepts either an in-process or a local server. If creation fails, server_ stays null, so
    // the next operation tries again.
    hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&server_));
    if (FAILED(hr)) Fail(L"Cannot start the QuickBooks XML Request Processor (is Reckon installed?)", hr);
    return server_;
}

namespace {

// Invokes one method by name; returns its text result when it has one.
std::wstring Call(IDispatch* server, const wchar_t* method, Arguments& arguments) {
    DISPID dispatchId = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    // The name is resolved on every call. A name the server does not know fails with the system's
    // text for the HRESULT.
    HRESULT hr = server->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &dispatchId);
    if (FAILED(hr)) Fail(std::wstring(L"The request processor has no operation ") + method, hr);

    DISPPARAMS params = arguments.Params();
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    UINT badArgument = 0;
    hr = server->Invoke(dispatchId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                        &exception, &badArgument);
    // DISP_E_EXCEPTION means the server raised its own error. The deferred fill-in runs first so
    // that the description is present. The code comes from scode, or from wCode when scode is
    // zero. The three strings in EXCEPINFO are freed before Fail throws with the server's text.
    if (hr == DISP_E_EXCEPTION) {
        if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
        std::wstring text = exception.bstrDescription ? exception.bstrDescription : L"";
        const HRESULT code = exception.scode ? exception.scode : static_cast<HRESULT>(exception.wCode);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrHelpFile);
        Fail(method, code, text);
    }
    if (FAILED(hr)) Fail(method, hr);

    std::wstring text;
    // Only a non-null string result is returned. Methods with no result, or a result of any other
    // type, give an empty text.
    if (result.vt == VT_BSTR && result.bstrVal) text.assign(result.bstrVal, SysStringLen(result.bstrVal));
    VariantClear(&result);
    return text;
}

}  // namespace

void RequestProcessorClient::OpenConnection2(const std::wstring& appID, const std::wstring& appName,
                                             int connPref) {
    Arguments arguments;
    arguments.AddText(appID);
    arguments.AddText(appName);
    arguments.AddInteger(connPref);
    // Arguments are added in the method's parameter order, and Params reverses them for IDispatch.
    Call(Server(), L"OpenConnection2", arguments);
}

std::wstring RequestProcessorClient::BeginSession(const std::wstring& qbFileName, int reqFileMode) {
    Arguments arguments;
    arguments.AddText(qbFileName);
    arguments.AddInteger(reqFileMode);
    return Call(Server(), L"BeginSession", arguments);
}

std::wstring RequestProcessorClient::ProcessRequest(const std::wstring& ticket,
                                                    const std::wstring& inputRequest) {
    Arguments arguments;
    arguments.AddText(ticket);
    arguments.AddText(inputRequest);
    return Call(Server(), L"ProcessRequest", arguments);
}

void RequestProcessorClient::EndSession(const std::wstring& ticket) {
    Arguments arguments;
    arguments.AddText(ticket);
    Call(Server(), L"EndSession", arguments);
}

void RequestProcessorClient::CloseConnection() {
    Arguments arguments;
    Call(Server(), L"CloseConnection", arguments);
}

}  // namespace tarvolaqb::com
