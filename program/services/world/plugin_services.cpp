// The plug-in services: exports of every loaded plug-in, and the play mode's
// plug-in references.
#include "program/core/program_state.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_ref_list.h"
#include "program/world/objects/plugin_registry.h"

namespace velquin {

void* services::FindPluginFunction(const char* exportName) {
    return LoadedPlugins().FindExport(exportName);
}

bool services::LoadPlugin(const char* file) {
    PluginRefList* plugins = Program().playPlugins;
    return plugins != nullptr && plugins->AddRef(file);
}

void services::UnloadPlugin(const char* file) {
    if (PluginRefList* plugins = Program().playPlugins) {
        plugins->Release(file);
    }
}

}  // namespace velquin
