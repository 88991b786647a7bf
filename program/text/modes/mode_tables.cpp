/*
 * Owns one set of name, image and animation tables and lends it to the world's current-table
 * pointers for as long as a Scope lives.
 */
#include "program/text/modes/mode_tables.h"

#include "program/world/animations/animation_table.h"
#include "program/world/animations/image_table.h"
#include "program/world/tables/name_table.h"
#include "program/world/tables/world_tables.h"

namespace velquin {

ModeTables::ModeTables()
    : names_(std::make_unique<NameTable>()),
      images_(std::make_unique<ImageTable>()),
      animations_(std::make_unique<AnimationTable>()) {}

ModeTables::~ModeTables() = default;

void ModeTables::MakeCurrent() const {
    WorldTables& current = CurrentWorldTables();
    current.names = names_.get();
    current.images = images_.get();
    current.animations = animations_.get();
}

void ModeTables::Delete() {
    names_.reset();
    images_.reset();
    animations_.reset();
}

ModeTables::Scope::Scope(const ModeTables& tables)
    : tables_(tables),
      names_(tables.names_.get()),
      images_(tables.images_.get()),
      animations_(tables.animations_.get()) {
    // Pushed before the switch, so that the context saved is the caller's and not this mode's.
    PushTableContext();
    tables.MakeCurrent();
}

ModeTables::Scope::~Scope() {
    PopTableContext();
    if (!tables_.Deleted()) {
        return;
    }
    // Delete has reset the owning pointers by now, so the addresses copied at construction are
    // what still identifies the old tables.
    ForgetCurrentTables(names_, images_, animations_);
}

}  // namespace velquin
