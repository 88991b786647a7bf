/*
 * Lays a MapFile out as the bytes of a map file and saves them. WriteMapFile fixes the order:
 * magic and version, the sized header, images, dimensions, then layers, each piece by its own
 * function. All of them append to a ByteWriter, and records whose length must come first are built
 * in an inner one. Parts kept as raw bytes are put back as they are, so the order of calls in each
 * function is the format and must match the reader.
 */
#include "tools/map/map_writer.h"

#include <cstring>
#include <fstream>
#include <string>

namespace velquin::tools {
namespace {

class ByteWriter {
  public:
    void U32(uint32_t value) { Little(value, 4); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void I16(int16_t value) { Little(static_cast<uint16_t>(value), 2); }
    // Copies the bit pattern rather than converting the value: 1.0 is stored as 3F800000, lowest
    // byte first.
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), bytes, bytes + size);
    }
    // Takes size() as a byte count, so it suits only containers of one-byte elements. Tiles are
    // 16-bit and go through I16 one at a time.
    template <typename Container>
    void Bytes(const Container& bytes) {
        Bytes(bytes.data(), bytes.size());
    }
    // The length is a byte count and no zero byte is added: "abc" takes 4 + 3 = 7 bytes.
    void String(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        Bytes(text);
    }
    // A u32 byte count followed by what `write` puts after it.
    template <typename Write>
    void Sized(Write&& write) {
        // The count precedes bytes whose number is not known until they are written, so they are
        // gathered apart first. `write` must use the writer it is given; anything it sent to the
        // outer one would land before the count.
        ByteWriter inner;
        write(inner);
        U32(static_cast<uint32_t>(inner.bytes_.size()));
        Bytes(inner.bytes_);
    }
    // Empties the writer, so it comes last.
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    // Lowest byte first whatever the machine's own order: 258 in 4 bytes gives 02 01 00 00.
    void Little(uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<uint8_t> bytes_;
};

void WriteHeader(ByteWriter& out, const MapFile& map) {
    // Neither the number of these values nor the length of each is written, so a reader has to
    // know both.
    for (const MapHeaderValue& value : map.headerValues) {
        out.String(value.name);
        out.Bytes(value.value);
    }
    out.String(map.conversation);
    out.String(map.midi);
    out.I32(map.cdTrack);
    out.String(map.artSet);
    out.U32(static_cast<uint32_t>(map.plugins.size()));
    for (const std::string& plugin : map.plugins) {
        out.String(plugin);
    }
    out.Bytes(map.headerTail);
}

void WriteImage(ByteWriter& out, const MapImageRecord& image) {
    out.String(image.name);
    out.Sized([&](ByteWriter& record) {
        // The record's size depends on which fields the image has: none, three (12 bytes) or four
        // (16 bytes), each followed by the tail. Writing a field that was absent would change the
        // size stored before it.
        if (image.fields != MapImageFields::kNone) {
            record.I32(image.blitType);
            record.I32(image.value1);
            record.I32(image.value2);
        }
        if (image.fields == MapImageFields::kDrawingAndMaterial) {
            record.I32(image.material);
        }
        record.Bytes(image.tail);
    });
}

void WritePicture(ByteWriter& out, const MapPictureEntry& picture) {
    // With a 5-letter name the count is 4 + 5 + 5 * 4 = 29, plus the stored bytes.
    out.Sized([&](ByteWriter& record) {
        record.String(picture.name);
        record.I32(picture.x);
        record.I32(picture.y);
        record.I32(picture.drawKind);
        record.I32(picture.ySortOffset);
        record.U32(picture.flag ? 1 : 0);
        record.Bytes(picture.stored);
    });
}

void WriteProperty(ByteWriter& out, const MapProperty& property) {
    out.String(property.name);
    out.I32(property.type);
    // A property of any other type ends after its type number.
    if (property.type == kMapPropertyInteger || property.type == kMapPropertyRaw) {
        out.I32(property.value);
    } else if (property.type == kMapPropertyString) {
        out.String(property.text);
    }
}

void WriteObject(ByteWriter& out, const MapObjectEntry& object) {
    out.Sized([&](ByteWriter& record) {
        record.String(object.createName);
        record.String(object.instanceName);
        record.Bytes(object.unread);
        record.U32(static_cast<uint32_t>(object.properties.size()));
        for (const MapProperty& property : object.properties) {
            WriteProperty(record, property);
        }
    });
}

void WriteLayer(ByteWriter& out, const MapLayer& layer) {
    out.String(layer.name);
    // The tiles, shapes and attributes carry no counts of their own, so their sizes must be what
    // the reader expects; one element too few would shift everything after it.
    for (int16_t tile : layer.tiles) {
        out.I16(tile);
    }
    out.Bytes(layer.shapes);
    out.Bytes(layer.attributes);
    out.F32(layer.parallaxX);
    out.F32(layer.parallaxY);
    out.I32(layer.clamp);
    out.I32(layer.raise);
    out.U32(static_cast<uint32_t>(layer.skipped.size()));
    out.Bytes(layer.skipped);
    out.U32(static_cast<uint32_t>(layer.pictures.size()));
    for (const MapPictureEntry& picture : layer.pictures) {
        WritePicture(out, picture);
    }
    out.U32(static_cast<uint32_t>(layer.objects.size()));
    for (const MapObjectEntry& object : layer.objects) {
        WriteObject(out, object);
    }
}

}  // namespace

std::vector<uint8_t> WriteMapFile(const MapFile& map) {
    ByteWriter out;
    out.Bytes(kMapMagic, sizeof kMapMagic);
    out.U32(kMapVersion);
    out.Sized([&](ByteWriter& header) { WriteHeader(header, map); });
    out.U32(static_cast<uint32_t>(map.images.size()));
    for (const MapImageRecord& image : map.images) {
        WriteImage(out, image);
    }
    out.I32(map.width);
    out.I32(map.height);
    out.U32(static_cast<uint32_t>(map.layers.size()));
    // Layers are held in the opposite order to the file's: of three, index 2 is written first and
    // index 0 last.
    for (auto layer = map.layers.rbegin(); layer != map.layers.rend(); ++layer) {
        WriteLayer(out, *layer);
    }
    return out.Take();
}

bool SaveMapFile(const MapFile& map, const std::filesystem::path& path) {
    // The bytes are complete before the file is opened and its old contents are cut off.
    const std::vector<uint8_t> bytes = WriteMapFile(map);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace velquin::tools
