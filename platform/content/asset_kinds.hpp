#pragma once
// The kinds of asset a content file may hold, by the name in its "kind" key. Open for new kinds: each
// system registers its own. A reflected kind lists its fields once (static Reflect(RecordBuilder<T>&))
// and its file holds them under "fields"; a custom kind reads the file's other keys itself.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/content_error.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/field_type.hpp"

namespace engine {

// Both are the content module's own (detail/): its readers see inside them, readers in other modules
// use the functions of the context below.
class ContentDocument;
class ValueReader;

// What a custom kind's reader is given: the file's document, and a reader for typed values that reports
// errors against the file.
struct AssetReadContext {
    const ContentDocument& doc;
    const JsonPath& path;
    ValueReader& values;

    // The document as JSON text, for a reader that parses it with its own reader.
    std::string Text() const;
    // The file being read, and where its errors go.
    const std::string& File() const;
    ContentErrors& Errors() const;
};

struct AssetKind {
    std::string name;
    const AssetTypeInfo* type = nullptr;
    std::function<std::shared_ptr<Asset>()> create;
    // Reflected kinds: the fields, and where they live in a made asset.
    const RecordInfo* fields = nullptr;
    void* (*fieldsOf)(Asset&) = nullptr;
    // Custom kinds: reads every key but "kind" into a made asset, reporting through ctx.values.
    std::function<void(Asset&, const AssetReadContext&)> read;
};

class AssetKindRegistry {
public:
    // Starts with the engine's own kinds (materials, sprites).
    AssetKindRegistry();

    // T derives from Asset, has kAssetTypeName and static void Reflect(RecordBuilder<T>&).
    template <class T>
    void AddReflected() {
        auto info = std::make_unique<RecordInfo>();
        info->name = std::string(T::kAssetTypeName);
        RecordBuilder<T> builder(*info);
        T::Reflect(builder);
        AssetKind kind;
        kind.name = info->name;
        kind.type = &AssetTypeOf<T>();
        kind.create = [] { return std::make_shared<T>(); };
        kind.fields = info.get();
        kind.fieldsOf = [](Asset& a) -> void* { return static_cast<T*>(&a); };
        records_.push_back(std::move(info));
        Add(std::move(kind));
    }

    template <class T>
    void AddCustom(std::function<void(T&, const AssetReadContext&)> read) {
        AssetKind kind;
        kind.name = std::string(T::kAssetTypeName);
        kind.type = &AssetTypeOf<T>();
        kind.create = [] { return std::make_shared<T>(); };
        kind.read = [read = std::move(read)](Asset& a, const AssetReadContext& ctx) {
            read(static_cast<T&>(a), ctx);
        };
        Add(std::move(kind));
    }

    const AssetKind* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    void Add(AssetKind kind);

    std::vector<std::unique_ptr<AssetKind>> kinds_;
    std::vector<std::unique_ptr<RecordInfo>> records_;
};

}  // namespace engine
