#include "engine/render/UiTextures.h"

#include "engine/core/Debug.h"

#include <cstring>
#include <string>

namespace ih {

namespace {
size_t BytesPerPixel(UiTextureFormat f) {
    return f == UiTextureFormat::RGBA8 ? 4 : 1;
}
} // namespace

std::vector<UiTextures::Entry>& UiTextures::entries() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<Entry>();
    return *v;
}

UiTextureId UiTextures::Create(int width, int height, UiTextureFormat format, const uint8_t* pixels,
                               bool smooth) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        Debug::LogError("UiTextures: bad texture size " + std::to_string(width) + "x" +
                        std::to_string(height));
        return 0;
    }
    Entry e;
    e.width = width;
    e.height = height;
    e.format = format;
    e.smooth = smooth;
    e.pixels.assign(size_t(width) * size_t(height) * BytesPerPixel(format), 0);
    if (pixels) std::memcpy(e.pixels.data(), pixels, e.pixels.size());
    entries().push_back(std::move(e));
    return UiTextureId(entries().size());
}

UiTextures::Entry* UiTextures::Find(UiTextureId id) {
    auto& v = entries();
    if (id == 0 || id > v.size() || v[id - 1].width == 0) return nullptr;
    return &v[id - 1];
}

bool UiTextures::Update(UiTextureId id, const uint8_t* pixels) {
    Entry* e = Find(id);
    if (!e || !pixels) return false;
    std::memcpy(e->pixels.data(), pixels, e->pixels.size());
    e->dirty = true;
    return true;
}

void UiTextures::Destroy(UiTextureId id) {
    Entry* e = Find(id);
    if (!e) return;
    // The GL name is released by the renderer, which owns the context; it finds it in the
    // graveyard list on its next frame.
    if (e->gpuName) graveyard().push_back(e->gpuName);
    *e = Entry{};
}

Vec2 UiTextures::size(UiTextureId id) {
    Entry* e = Find(id);
    return e ? Vec2(float(e->width), float(e->height)) : Vec2(0);
}

bool UiTextures::exists(UiTextureId id) {
    return Find(id) != nullptr;
}

void UiTextures::MarkAllDirty() {
    for (auto& e : entries()) {
        e.gpuName = 0;
        e.dirty = true;
    }
    graveyard().clear();
}

void UiTextures::Clear() {
    for (auto& e : entries())
        if (e.gpuName) graveyard().push_back(e.gpuName);
    entries().clear();
}

std::vector<uint32_t>& UiTextures::graveyard() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<uint32_t>();
    return *v;
}

} // namespace ih
