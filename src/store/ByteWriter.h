/*
 * Collects bytes in a growing buffer. Each Put copies a value's in-memory bytes, so the output is
 * little-endian only on a little-endian host. Every appending method returns the writer, so calls
 * can be chained.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <type_traits>

namespace tarvolaqb {

// Appends little-endian values to a byte buffer.
class ByteWriter {
public:
    template <typename T>
    ByteWriter& Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof(T));
        return *this;
    }
    ByteWriter& I8(qint8 v) { return Put(v); }
    ByteWriter& I16(qint16 v) { return Put(v); }
    ByteWriter& I32(qint32 v) { return Put(v); }
    ByteWriter& I64(qint64 v) { return Put(v); }
    ByteWriter& F64(double v) { return Put(v); }
    ByteWriter& Bytes(QByteArrayView v) {
        bytes_.append(v);
        return *this;
    }
    ByteWriter& Zeros(qsizetype count) {
        bytes_.append(count, '\0');
        return *this;
    }

    const QByteArray& Data() const { return bytes_; }
    // The mutable overload lets callers edit the buffer in place, or take it over, after writing.
    QByteArray& Data() { return bytes_; }
    qsizetype Size() const { return bytes_.size(); }

private:
    QByteArray bytes_;
};

}  // namespace tarvolaqb
