#pragma once

#include <QVariant>
#include <functional>

namespace tarvolaqb::firebird {

// How one value travels in a message buffer: the engine's SQL type (nullable
// bit cleared), the byte length (for VARCHAR the longest text, without the
// two length bytes), the decimal scale and the character set.
struct ValueSlot {
    unsigned type = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;

    bool operator==(const ValueSlot&) const = default;
};

// The slot in which a bound value is sent; the engine converts it to the
// parameter's own type (text to DATE, double to NUMERIC(18,2), ...). A null
// value keeps the declared slot.
ValueSlot SlotForValue(const QVariant& value, const ValueSlot& declared);

// Writes a value into its slot of an input message.
void EncodeValue(const QVariant& value, const ValueSlot& slot, unsigned char* data);

// Reads a value of an output message. Text BLOBs are read through readBlob.
using BlobReader = std::function<QByteArray(const unsigned char* blobId)>;
QVariant DecodeValue(const unsigned char* data, const ValueSlot& slot, const BlobReader& readBlob);

}  // namespace tarvolaqb::firebird
