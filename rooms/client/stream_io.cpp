/*
 * Appends a view's typed values to the stream batch and counts them in the entry they belong to.
 * Each write passes its limits first, then count(), then the encoder, so a refused value adds
 * neither bytes nor count.
 */
#include "rooms/client/stream_io.hpp"

#include <string>

#include "rooms/codec/limits.hpp"

namespace rooms {
// Throws before counting, so the entry's total never passes kMaxStreamValues here.
void StreamWriter::count() {
    if (entries_.entryValues() >= kMaxStreamValues)
        throw ValueError("a view writes at most " + std::to_string(kMaxStreamValues) +
                         " stream values per update");
    entries_.valueWritten();
}

void StreamWriter::writeBool(bool v) {
    count();
    // The qualifier is needed: the member of the same name hides the free function.
    rooms::writeBool(out_, v);
}
void StreamWriter::writeInt(int32_t v) {
    count();
    rooms::writeInt(out_, v);
}
void StreamWriter::writeFloat(float v) {
    count();
    rooms::writeFloat(out_, v);
}
void StreamWriter::writeString(std::string_view v) {
    // Checked before count(), or a refused string would be counted without its bytes.
    if (v.size() > kMaxStringValueBytes)
        throw ValueError("stream string over " + std::to_string(kMaxStringValueBytes) + " bytes");
    count();
    rooms::writeString(out_, v);
}
void StreamWriter::writeIntList(std::span<const int32_t> v) {
    if (v.size() > kMaxIntListLength)
        throw ValueError("stream list over " + std::to_string(kMaxIntListLength) + " ints");
    count();
    rooms::writeIntList(out_, v);
}
void StreamWriter::writeVec3(Vec3 v) {
    count();
    rooms::writeVec3(out_, v);
}
void StreamWriter::writeQuat(Quat v) {
    count();
    rooms::writeQuat(out_, v);
}
void StreamWriter::write(const Value& v) {
    count();
    rooms::writeValue(out_, v);
}
}  // namespace rooms
