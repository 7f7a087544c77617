/*
 * Wraps one prepared statement and moves values between QVariants and the engine's message
 * buffers. The constructor turns named markers into positional ones, prepares the text, and
 * records the declared input slots and the output layout. Bind matches values to markers, rebuilds
 * the input metadata only when a slot changes, and encodes each value in place. Run and Select
 * hand that buffer to the engine, and Select decodes every fetched row.
 */
#include "store/firebird/FirebirdStatement.h"

#include <QByteArray>
#include <cstring>

#include "core/Cp1252.h"
#include "store/firebird/NamedParameters.h"

namespace tarvolaqb::firebird {

namespace {

constexpr unsigned kDialect = 3;

std::vector<ValueSlot> SlotsOf(Firebird::IMessageMetadata* meta) {
    Status st;
    const unsigned count = meta->getCount(&st);
    st.Check();
    std::vector<ValueSlot> slots(count);
    for (unsigned i = 0; i < count; ++i) {
        // The low bit of a type marks a nullable column, so dropping it lets declared and bound
        // slots compare by kind alone.
        slots[i].type = meta->getType(&st, i) & ~1u;
        slots[i].length = meta->getLength(&st, i);
        slots[i].scale = meta->getScale(&st, i);
        slots[i].charSet = meta->getCharSet(&st, i);
        st.Check();
    }
    return slots;
}

}  // namespace

FirebirdStatement::FirebirdStatement(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                                     const QString& sql)
    : attachment_(attachment), sql_(sql) {
    const PositionalSql positional = ToPositional(sql);
    names_ = positional.names;
    // The engine receives Cp1252 bytes, matching the connection's character set NONE.
    const QByteArray text = ToCp1252(positional.sql);

    Status st;
    statement_.reset(attachment->prepare(&st, transaction, unsigned(text.size()), text.constData(), kDialect,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    st.Check();
    const unsigned type = statement_->getType(&st);
    st.Check();
    isQuery_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    isDdl_ = type == isc_info_sql_stmt_ddl;

    Ref<Firebird::IMessageMetadata> in(statement_->getInputMetadata(&st));
    st.Check();
    declaredIn_ = SlotsOf(in.get());

    // Kept, since Select reads its offsets on every call and both Run and Select pass it to the
    // engine.
    outMeta_.reset(statement_->getOutputMetadata(&st));
    st.Check();
    out_ = SlotsOf(outMeta_.get());
    for (unsigned i = 0; i < out_.size(); ++i) {
        outNames_.append(QString::fromLatin1(outMeta_->getAlias(&st, i)));
        st.Check();
    }
    outBuffer_.resize(outMeta_->getMessageLength(&st));
    st.Check();
}

FirebirdStatement::~FirebirdStatement() {
    if (!statement_) return;
    Status st;
    statement_->free(&st);
    // A successful free gives up the interface, so the Ref only forgets it; after a failure the
    // Ref releases it.
    if (!st.Failed()) statement_.release();
}

void FirebirdStatement::RebuildInput(const std::vector<ValueSlot>& slots) {
    Status st;
    Ref<Firebird::IMetadataBuilder> builder(Master()->getMetadataBuilder(&st, unsigned(slots.size())));
    st.Check();
    for (unsigned i = 0; i < slots.size(); ++i) {
        // Every input is made nullable so that each has a null flag for Bind to set.
        builder->setType(&st, i, slots[i].type | 1u);
        builder->setLength(&st, i, slots[i].length);
        builder->setScale(&st, i, slots[i].scale);
        builder->setCharSet(&st, i, slots[i].charSet);
        st.Check();
    }
    inMeta_.reset(builder->getMetadata(&st));
    st.Check();
    // Zero-filled, and the offsets are read back from the engine, since the engine decides the
    // message layout.
    inBuffer_.assign(inMeta_->getMessageLength(&st), 0);
    st.Check();
    inOffsets_.resize(slots.size());
    inNullOffsets_.resize(slots.size());
    for (unsigned i = 0; i < slots.size(); ++i) {
        inOffsets_[i] = inMeta_->getOffset(&st, i);
        inNullOffsets_[i] = inMeta_->getNullOffset(&st, i);
        st.Check();
    }
    boundIn_ = slots;
}

void FirebirdStatement::Bind(const QVariantMap& params) {
    QVariantMap byName;
    // Keys are upper-cased to match names_. A name with no key yields an invalid QVariant, which
    // binds as null, and a name used twice takes the same value twice.
    for (auto it = params.begin(); it != params.end(); ++it) byName.insert(it.key().toUpper(), it.value());
    QVariantList values;
    values.reserve(names_.size());
    for (const QString& name : names_) values.append(byName.value(name));
    Bind(values);
}

void FirebirdStatement::Bind(const QVariantList& values) {
    // Start from the slot of the last binding, so that a run of rows rebuilds
    // the message only when a value of another kind or a longer text arrives.
    static const QVariant kMissing;
    // Values past the end of the list bind as null; extra values are ignored.
    const auto valueAt = [&values](size_t i) -> const QVariant& {
        return qsizetype(i) < values.size() ? values.at(qsizetype(i)) : kMissing;
    };
    std::vector<ValueSlot> slots(declaredIn_.size());
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i] = SlotForValue(valueAt(i), i < boundIn_.size() ? boundIn_[i] : declaredIn_[i]);
    if (!inMeta_ || slots != boundIn_) RebuildInput(slots);

    for (size_t i = 0; i < slots.size(); ++i) {
        const QVariant& value = valueAt(i);
        const short nullFlag = value.isNull() ? -1 : 0;
        std::memcpy(&inBuffer_[inNullOffsets_[i]], &nullFlag, sizeof nullFlag);
        if (nullFlag == 0) EncodeValue(value, slots[i], &inBuffer_[inOffsets_[i]]);
    }
}

qint64 FirebirdStatement::Execute(Firebird::ITransaction* transaction, const QVariantMap& params) {
    Bind(params);
    return Run(transaction);
}

qint64 FirebirdStatement::Execute(Firebird::ITransaction* transaction, const QVariantList& values) {
    Bind(values);
    return Run(transaction);
}

qint64 FirebirdStatement::Run(Firebird::ITransaction* transaction) {
    Status st;
    statement_->execute(&st, transaction, inMeta_.get(), inBuffer_.data(),
                        out_.empty() ? nullptr : outMeta_.get(), out_.empty() ? nullptr : outBuffer_.data());
    st.Check();
    // Schema changes report 0 instead of asking for an affected-record count.
    if (isDdl_) return 0;
    const ISC_UINT64 affected = statement_->getAffectedRecords(&st);
    st.Check();
    return qint64(affected);
}

SqlRows FirebirdStatement::Select(Firebird::ITransaction* transaction, const QVariantMap& params) {
    Bind(params);
    Status st;
    Ref<Firebird::IResultSet> cursor(
        statement_->openCursor(&st, transaction, inMeta_.get(), inBuffer_.data(), outMeta_.get(), 0));
    st.Check();

    SqlRows rows(outNames_);
    // Each row is fetched into outBuffer_ and decoded before the next fetch overwrites it.
    std::vector<unsigned> offsets(out_.size()), nullOffsets(out_.size());
    for (unsigned i = 0; i < out_.size(); ++i) {
        offsets[i] = outMeta_->getOffset(&st, i);
        nullOffsets[i] = outMeta_->getNullOffset(&st, i);
        st.Check();
    }
    // Blobs are read in the cursor's own transaction, from the id bytes in the fetched row.
    const BlobReader readBlob = [&](const unsigned char* id) { return ReadBlob(transaction, id); };
    // The loop ends on either no more data or an error, and the Check after it tells the two
    // apart.
    while (cursor->fetchNext(&st, outBuffer_.data()) == Firebird::IStatus::RESULT_OK) {
        QVariantList row;
        row.reserve(qsizetype(out_.size()));
        for (unsigned i = 0; i < out_.size(); ++i) {
            short nullFlag = 0;
            std::memcpy(&nullFlag, &outBuffer_[nullOffsets[i]], sizeof nullFlag);
            const bool isNull = nullFlag != 0;
            row.append(isNull ? QVariant() : DecodeValue(&outBuffer_[offsets[i]], out_[i], readBlob));
        }
        rows.Append(std::move(row));
    }
    st.Check();
    cursor->close(&st);
    st.Check();
    // A successful close gives up the cursor interface, so the Ref only forgets it.
    cursor.release();
    return rows;
}

QByteArray FirebirdStatement::ReadBlob(Firebird::ITransaction* transaction, const unsigned char* blobId) {
    ISC_QUAD id;
    std::memcpy(&id, blobId, sizeof id);
    Status st;
    Ref<Firebird::IBlob> blob(attachment_->openBlob(&st, transaction, &id, 0, nullptr));
    st.Check();
    QByteArray bytes;
    char chunk[8192];
    for (;;) {
        unsigned got = 0;
        const int result = blob->getSegment(&st, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the chunk held only part of a segment and the rest follows.
        // Anything else ends the loop, and Check raises it if it was an error.
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
        bytes.append(chunk, got);
    }
    st.Check();
    blob->close(&st);
    st.Check();
    blob.release();
    return bytes;
}

}  // namespace tarvolaqb::firebird
