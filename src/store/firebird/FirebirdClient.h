#pragma once

#include <firebird/Interface.h>

#include <QList>
#include <QString>

namespace tarvolaqb::firebird {

// The process-wide entry points of Firebird's client interface.
Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status vector that turns an engine error into a LinkError carrying the
// engine's own message. Call Check() after every call that takes it.
class Status : public Firebird::CheckStatusWrapper {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    bool Failed() const;
    QString Message() const;
    // The engine's error codes (isc_...), outermost first.
    QList<long> Codes() const;
    void Check();
};

// Releases a reference-counted interface (or disposes of a disposable one)
// when it goes out of scope.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = other.p_;
            other.p_ = nullptr;
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T* release() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    void reset(T* p = nullptr) {
        if (p_) {
            if constexpr (requires(T * t) { t->release(); })
                p_->release();
            else
                p_->dispose();
        }
        p_ = p;
    }

private:
    T* p_ = nullptr;
};

}  // namespace tarvolaqb::firebird
