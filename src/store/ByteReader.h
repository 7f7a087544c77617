#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/LinkError.h"

namespace tarvolaqb {

// The text of every read that runs past the end of a stream.
inline const char* const kStreamReadError = "Stream read error";

// Reads little-endian values from a byte buffer without ever stepping outside
// it: a read that does not fit throws LinkError("Stream read error"), so a
// damaged length can never make the caller allocate or copy beyond the data.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}

    qsizetype Position() const { return pos_; }
    qsizetype Size() const { return data_.size(); }
    qsizetype Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    void Seek(qsizetype pos) { pos_ = pos; }

    bool CanRead(qint64 count) const { return count >= 0 && count <= Remaining(); }

    QByteArrayView Take(qint64 count) {
        if (!CanRead(count)) throw LinkError(QString::fromLatin1(kStreamReadError));
        const QByteArrayView view = data_.sliced(pos_, count);
        pos_ += count;
        return view;
    }
    void Skip(qint64 count) { Take(count); }

    template <typename T>
    T Read() {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, Take(sizeof(T)).data(), sizeof(T));
        return value;  // the platforms we build for are little-endian
    }

    qint8 ReadI8() { return Read<qint8>(); }
    qint16 ReadI16() { return Read<qint16>(); }
    qint32 ReadI32() { return Read<qint32>(); }
    double ReadDouble() { return Read<double>(); }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

}  // namespace tarvolaqb
