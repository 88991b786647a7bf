// The binary conversation reader on any bytes: a refused file leaves the
// conversation empty, and every entry read writes a record that reads back to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "program/core/file_bytes.h"
#include "program/text/conversations/conversation.h"

namespace {

// The caller skips the record's type number, so the kind of entry to read into has to be taken
// from the entry that was written.
std::unique_ptr<velquin::ConversationLine> Blank(const velquin::ConversationLine& like) {
    if (like.IsChoice()) {
        return std::make_unique<velquin::ConversationChoice>();
    }
    return std::make_unique<velquin::ConversationLine>();
}

void CheckRecordReadsBack(const velquin::ConversationLine& entry) {
    std::vector<uint8_t> written;
    entry.WriteBinary(written);
    velquin::Conversation newest;
    // The record layout depends on the version of the owning conversation, so the reader needs an
    // owner set to 6 before it starts.
    newest.version = 6;
    velquin::ByteReader file(written);
    // Steps over the type number, which WriteBinary puts first but ReadBinary expects to be
    // consumed already.
    file.U32();
    std::unique_ptr<velquin::ConversationLine> read = Blank(entry);
    read->owner = &newest;
    std::vector<uint8_t> again;
    // Bytes left over count as a failure too, since they mean that writer and reader disagree on
    // the record's length.
    if (!read->ReadBinary(file) || file.Remaining() != 0) {
        std::abort();
    }
    read->WriteBinary(again);
    if (again != written) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    velquin::Conversation conversation;
    if (!conversation.ReadBinary(std::span<const uint8_t>(data, size), "fuzz.cnv")) {
        // Speakers are checked as well as entries, so a refusal that comes after some speakers
        // were read must not leave them behind.
        if (!conversation.Entries().empty() || conversation.Speakers().Count() != 0) {
            std::abort();
        }
        return 0;
    }
    for (const auto& [id, entry] : conversation.Entries()) {
        CheckRecordReadsBack(*entry);
    }
    return 0;
}
