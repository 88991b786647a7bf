/*
 * Prints a loaded map as lines of text, from its header names through the plug-ins and images to
 * the layers. DumpMap walks the map and passes each layer to DumpLayer, which in turn passes each
 * object's properties to DumpProperty. All of them append to one string stream and leave the map
 * unchanged.
 */
#include "tools/map/map_dump.h"

#include <sstream>

namespace velquin::tools {
namespace {

void DumpProperty(std::ostream& out, const MapProperty& property) {
    out << "      " << property.name << " = ";
    switch (property.type) {
        case kMapPropertyInteger:
            out << property.value;
            break;
        case kMapPropertyRaw:
            // Marked so that it cannot be mistaken for an integer property, which prints the same
            // field bare.
            out << "raw " << property.value;
            break;
        case kMapPropertyString:
            out << '"' << property.text << '"';
            break;
        default:
            // A type outside the three has no value known here, so its number is shown instead.
            out << "(type " << property.type << ")";
            break;
    }
    out << '\n';
}

// `index` and `top` come from the caller, since the layer is not asked for its own place in the
// map.
void DumpLayer(std::ostream& out, const MapLayer& layer, int index, bool top) {
    out << "layer " << index << (top ? " (extra top layer)" : "") << ": \"" << layer.name
        << "\" parallax " << layer.parallaxX << ' ' << layer.parallaxY << " clamp " << layer.clamp
        << " raise " << layer.raise << (layer.HasGrids() ? "" : " no grids") << '\n';
    for (const MapPictureEntry& picture : layer.pictures) {
        out << "  picture \"" << picture.name << "\" at " << picture.x << ' ' << picture.y
            << " kind " << picture.drawKind << " y-sort " << picture.ySortOffset << '\n';
    }
    for (const MapObjectEntry& object : layer.objects) {
        out << "  object " << object.createName << " \"" << object.instanceName << "\"\n";
        for (const MapProperty& property : object.properties) {
            DumpProperty(out, property);
        }
    }
}

}  // namespace

std::string DumpMap(const Map& map) {
    std::ostringstream out;
    out << "size " << map.Width() << " x " << map.Height() << " tiles\n";
    out << "conversation \"" << map.ConversationName() << "\"\n";
    out << "music \"" << map.MidiName() << "\" cd track " << map.CdTrack() << '\n';
    out << "art set \"" << map.ArtSetName() << "\"\n";
    for (const std::string& plugin : map.PluginNames()) {
        out << "plug-in \"" << plugin << "\"\n";
    }
    // The number printed is the image's place in the list, counted from 0.
    for (size_t i = 0; i < map.Images().size(); ++i) {
        const MapImage& image = map.Images()[i];
        out << "image " << i << ": \"" << image.name << "\" blit " << image.blitType << " material "
            << image.material << '\n';
    }
    // From the highest index down: with five layers the order is 4, 3, 2, 1, 0, and only 4 is
    // marked as the extra top layer. The index is signed so that the loop can end below 0, and a
    // map without layers prints none.
    for (int layer = map.LayerCount() - 1; layer >= 0; --layer) {
        DumpLayer(out, map.Layer(layer), layer, layer == map.LayerCount() - 1);
    }
    return out.str();
}

}  // namespace velquin::tools
