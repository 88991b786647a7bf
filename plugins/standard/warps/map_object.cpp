// The map object: takes a reference to the plug-in that DLLName names and lets
// that plug-in's export CreateFunc make the object what it is (it may bind a
// Calc and a Message handler); DestroyFunc of the same plug-in tears it down.
// Only exports of the named plug-in are called, whatever else is loaded. The
// object has no class or instance name, and the block stays the map object's.
#include <cstdint>
#include <string>

#include "os/system/library.h"
#include "plugins/include/plugin_export.h"
#include "plugins/standard/kind_record.h"

namespace velquin::standard {
namespace {

struct MapObjectBlock {
    uint32_t dllName;      // name handle of the plug-in's file name
    uint32_t destroyFunc;  // name handle of the export that tears down
    int32_t holdsPlugin;   // 1 once the plug-in reference is taken: Destroy gives it back
};

template <typename Function>
Function ExportOf(const char* library, const char* exportName) {
    return reinterpret_cast<Function>(os::FindLoadedExport(library, exportName));
}

// Only the destroy handler: a map object steps and answers only as the
// plug-in's create function makes it.
void BindDestroy(GameObject* object, DestroyKindFunction destroy) {
    object->destroy = destroy;
    object->destroyName = Services(object).AddName("DestroyMapObject");
}

// The plug-in's tear-down and the reference it was loaded with, when this
// object took one: a failed load took nothing, and releasing then would take
// another holder's reference.
void LetGoOfPlugin(GameObject* object, const MapObjectBlock& block) {
    const EngineServices& services = Services(object);
    const char* named = services.GetName(block.dllName);
    if (block.holdsPlugin == 0 || named == nullptr) {
        return;
    }
    const std::string library(named);
    if (auto destroy =
            ExportOf<DestroyKindFunction>(library.c_str(), services.GetName(block.destroyFunc))) {
        destroy(object);
    }
    services.UnloadPlugin(library.c_str());
}

}  // namespace

VELQUIN_EXPORT void DestroyMapObject(GameObject* object);

// DLLName, CreateFunc, DestroyFunc.
VELQUIN_EXPORT void CreateMapObject(GameObject* object, const CreateParam* params) {
    BindDestroy(object, DestroyMapObject);
    MapObjectBlock* block = AllocateBlock<MapObjectBlock>(object);
    if (block == nullptr) {
        return;
    }
    block->dllName = NameParam(object, params, 0);
    block->destroyFunc = NameParam(object, params, 2);
    const char* library = ParamText(params, 0);
    if (library == nullptr || !Services(object).LoadPlugin(library)) {
        return;
    }
    block->holdsPlugin = 1;
    if (auto create = ExportOf<CreateKindFunction>(library, ParamText(params, 1))) {
        create(object, params);
    }
}

VELQUIN_EXPORT void DestroyMapObject(GameObject* object) {
    if (const MapObjectBlock* block = BlockOf<MapObjectBlock>(object)) {
        // A copy: the plug-in's tear-down gets the record to do with as it
        // must.
        const MapObjectBlock kept = *block;
        LetGoOfPlugin(object, kept);
    }
    TearDownRecord(object);
}

}  // namespace velquin::standard
