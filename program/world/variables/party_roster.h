// Parties of game objects, kept as integer variables of the game table so that
// they are saved with the game and scripts can read them. Party p uses
// "<p>_PARTY_LEADER", "<p>_PARTY_SIZE", "<p>_PARTY_COUNT" (the cursor of
// NextPartyMember) and "<p>_PARTY_MEMBER_<i>" for members 1 to size.
#pragma once

#include <cstdint>
#include <string>

namespace velquin {

class VariableTable;

class PartyRoster {
  public:
    explicit PartyRoster(VariableTable& variables) : variables_(variables) {}

    // Handle 0 is ignored: the previous leader stays.
    void SetPartyLeader(int32_t party, uint32_t object);
    uint32_t GetPartyLeader(int32_t party) const;

    // Appends the object (it may be a member already) and answers the new size.
    int32_t AddPartyMember(int32_t party, uint32_t object);
    // The first member equal to the object is removed; the members after it
    // move down. Answers the new size, or 0 when the object is no member.
    int32_t RemovePartyMember(int32_t party, uint32_t object);
    // Index 1 to size; answers the new size, or 0 outside that range.
    int32_t RemovePartyMemberAt(int32_t party, int32_t index);

    // Index 1 to size; 0 outside.
    uint32_t GetPartyMember(int32_t party, int32_t index) const;
    // The member after the one last returned, from 1 again after the last; 0
    // for an empty party.
    uint32_t NextPartyMember(int32_t party);
    int32_t GetPartySize(int32_t party) const;

  private:
    // The size when a party can have it, otherwise -1: every member is a
    // variable of its own, so a size below 0 or above the number of variables
    // comes from damaged data, and walking it could take billions of steps.
    int32_t MemberCount(int32_t party) const;

    void DeclarePartySize(int32_t party, int32_t size);
    void SetPartySize(int32_t party, int32_t size);
    void DeclarePartyCursor(int32_t party, int32_t cursor);
    void SetPartyCursor(int32_t party, int32_t cursor);
    int32_t GetPartyCursor(int32_t party) const;

    int32_t ReadInt(const std::string& name) const;

    VariableTable& variables_;
};

}  // namespace velquin
