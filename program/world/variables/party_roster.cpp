#include "program/world/variables/party_roster.h"

#include "program/world/variables/variable_table.h"

namespace velquin {
namespace {

// The decimal forms of numbers as printf's %d writes them.
std::string PartyVariable(int32_t party, const char* suffix) {
    return std::to_string(party) + suffix;
}

std::string LeaderName(int32_t party) {
    return PartyVariable(party, "_PARTY_LEADER");
}

std::string SizeName(int32_t party) {
    return PartyVariable(party, "_PARTY_SIZE");
}

std::string CursorName(int32_t party) {
    return PartyVariable(party, "_PARTY_COUNT");
}

std::string MemberName(int32_t party, int32_t index) {
    return PartyVariable(party, "_PARTY_MEMBER_") + std::to_string(index);
}

// Object handles are kept in integer variables bit for bit.
int32_t AsInt(uint32_t object) {
    return static_cast<int32_t>(object);
}

uint32_t AsHandle(int32_t value) {
    return static_cast<uint32_t>(value);
}

}  // namespace

void PartyRoster::SetPartyLeader(int32_t party, uint32_t object) {
    if (object != 0) {
        variables_.SetInt(LeaderName(party).c_str(), AsInt(object));
    }
}

uint32_t PartyRoster::GetPartyLeader(int32_t party) const {
    return AsHandle(ReadInt(LeaderName(party)));
}

int32_t PartyRoster::AddPartyMember(int32_t party, uint32_t object) {
    const int32_t size = MemberCount(party);
    if (size < 0) {
        return 0;
    }
    if (size == 0) {
        DeclarePartySize(party, 0);
        DeclarePartyCursor(party, 1);
    }
    // Set rather than declared: a member variable left beyond the size (by a
    // script or a saved game) must not stand in for the object just added.
    variables_.SetInt(MemberName(party, size + 1).c_str(), AsInt(object));
    SetPartySize(party, size + 1);
    return size + 1;
}

int32_t PartyRoster::RemovePartyMember(int32_t party, uint32_t object) {
    const int32_t size = MemberCount(party);
    for (int32_t index = 1; index <= size; ++index) {
        if (GetPartyMember(party, index) == object) {
            return RemovePartyMemberAt(party, index);
        }
    }
    return 0;
}

int32_t PartyRoster::RemovePartyMemberAt(int32_t party, int32_t index) {
    const int32_t size = MemberCount(party);
    if (index < 1 || index > size) {
        return 0;
    }
    variables_.Delete(MemberName(party, index).c_str());
    // Each following member is made again one place down, so the saved order
    // of the variables is that of a member newly added there.
    for (int32_t later = index + 1; later <= size; ++later) {
        const std::string name = MemberName(party, later);
        const int32_t member = ReadInt(name);
        variables_.Delete(name.c_str());
        variables_.AddInt(MemberName(party, later - 1).c_str(), member);
    }
    SetPartySize(party, size - 1);
    return size - 1;
}

uint32_t PartyRoster::GetPartyMember(int32_t party, int32_t index) const {
    if (index < 1 || index > MemberCount(party)) {
        return 0;
    }
    return AsHandle(ReadInt(MemberName(party, index)));
}

uint32_t PartyRoster::NextPartyMember(int32_t party) {
    const int32_t size = MemberCount(party);
    if (size <= 0) {
        return 0;
    }
    // Wide enough for any cursor a script may have set. The remainder names a
    // member, or 0 (and below 0 for a negative cursor): then it starts at 1.
    const int64_t next = (int64_t{GetPartyCursor(party)} + 1) % (int64_t{size} + 1);
    const int32_t cursor = next >= 1 ? static_cast<int32_t>(next) : 1;
    const uint32_t member = GetPartyMember(party, cursor);
    SetPartyCursor(party, cursor);
    return member;
}

int32_t PartyRoster::GetPartySize(int32_t party) const {
    return ReadInt(SizeName(party));
}

int32_t PartyRoster::MemberCount(int32_t party) const {
    const int32_t size = GetPartySize(party);
    return size >= 0 && static_cast<uint32_t>(size) <= variables_.Count() ? size : -1;
}

void PartyRoster::DeclarePartySize(int32_t party, int32_t size) {
    variables_.AddInt(SizeName(party).c_str(), size);
}

void PartyRoster::SetPartySize(int32_t party, int32_t size) {
    variables_.SetInt(SizeName(party).c_str(), size);
}

void PartyRoster::DeclarePartyCursor(int32_t party, int32_t cursor) {
    variables_.AddInt(CursorName(party).c_str(), cursor);
}

void PartyRoster::SetPartyCursor(int32_t party, int32_t cursor) {
    variables_.SetInt(CursorName(party).c_str(), cursor);
}

int32_t PartyRoster::GetPartyCursor(int32_t party) const {
    return ReadInt(CursorName(party));
}

// A missing variable reads as 0.
int32_t PartyRoster::ReadInt(const std::string& name) const {
    const void* field = variables_.GetValue(name.c_str(), kIntVariable);
    return field != nullptr ? *static_cast<const int32_t*>(field) : 0;
}

}  // namespace velquin
