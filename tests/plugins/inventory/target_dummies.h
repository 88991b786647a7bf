// The TargetDummy plug-in's objects as the inventory's tests place them, and
// the log they keep, read through the registry's loaded copy of the plug-in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/include/create_params.h"
#include "plugins/include/engine_services.h"
#include "plugins/include/messages.h"
#include "program/services/table/program_services.h"
#include "tests/plugins/inventory/target_dummy_exports.h"
#include "tests/plugins/test_plugin_log.h"

namespace velquin::testing {

// A dummy on `map` and `layer`, standing on `rect`; it stands in the way of
// what flies at body height unless `gameHeight` says it lies on the ground.
inline uint32_t PlaceTargetDummy(const Rect& rect, int32_t layer, uint32_t map,
                                 int32_t gameHeight = msg::kBodyHeight) {
    const CreateParam params[] = {IntParam(rect.left),   IntParam(rect.top), IntParam(rect.right),
                                  IntParam(rect.bottom), IntParam(layer),    IntParam(gameHeight)};
    return GetEngineServices().CreateObject(kCreateTargetDummy, params, map);
}

// The lines the dummies have logged since the last call, and the log emptied.
inline std::vector<std::string> TakeTargetDummyLog() {
    return TakeTestPluginLog(kTargetDummyLog, kTargetDummyClearLog);
}

// The lines of a log that are of one of `messages`.
inline std::vector<std::string> LinesOf(const std::vector<std::string>& log,
                                        std::initializer_list<std::string_view> messages) {
    std::vector<std::string> kept;
    std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [&](const std::string& line) {
        const std::string_view message = std::string_view(line).substr(0, line.find(' '));
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    });
    return kept;
}

}  // namespace velquin::testing
