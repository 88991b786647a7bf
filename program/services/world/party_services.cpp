// The party services work on the current game table; without one they change
// nothing and answer 0.
#include <optional>

#include "program/services/table/program_services.h"
#include "program/world/tables/world_tables.h"
#include "program/world/variables/party_roster.h"

namespace velquin {
namespace {

// The roster is made anew for each service call on top of the game's variables, so nothing held
// only in the roster object lasts until the next call. An empty optional means that there is no
// table to work on.
std::optional<PartyRoster> CurrentRoster() {
    VariableTable* game = CurrentWorldTables().variables;
    if (game == nullptr) {
        return std::nullopt;
    }
    return PartyRoster(*game);
}

}  // namespace

void services::SetPartyLeader(int32_t party, uint32_t object) {
    // The test asks whether a roster could be made, not whether the party has members.
    if (auto roster = CurrentRoster()) {
        roster->SetPartyLeader(party, object);
    }
}

uint32_t services::GetPartyLeader(int32_t party) {
    auto roster = CurrentRoster();
    return roster ? roster->GetPartyLeader(party) : 0;
}

int32_t services::AddPartyMember(int32_t party, uint32_t object) {
    auto roster = CurrentRoster();
    return roster ? roster->AddPartyMember(party, object) : 0;
}

int32_t services::RemovePartyMember(int32_t party, uint32_t object) {
    auto roster = CurrentRoster();
    return roster ? roster->RemovePartyMember(party, object) : 0;
}

// The handle 0 means no member, and is also the answer without a game table.
uint32_t services::NextPartyMember(int32_t party) {
    auto roster = CurrentRoster();
    return roster ? roster->NextPartyMember(party) : 0;
}

uint32_t services::GetPartyMember(int32_t party, int32_t index) {
    auto roster = CurrentRoster();
    return roster ? roster->GetPartyMember(party, index) : 0;
}

// A size of 0 does not prove that the party is empty, because a missing game table gives it too.
int32_t services::GetPartySize(int32_t party) {
    auto roster = CurrentRoster();
    return roster ? roster->GetPartySize(party) : 0;
}

}  // namespace velquin
