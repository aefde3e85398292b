#pragma once
// Type-erased descriptions of the value types an editor-set field may have. One FieldType exists per C++
// type; it lets instantiate copy and remap fields and lets the content loader, writer and debug dump
// read and write any field without knowing the behaviour's class.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/reflect/animation_curve.hpp"
#include "platform/reflect/asset.hpp"
#include "platform/reflect/enum_traits.hpp"
#include "platform/reflect/layer_mask.hpp"

namespace engine {

class Behaviour;
class SceneObject;
class TypeInfo;
class ObjectTemplate;
struct RecordInfo;
template <class T>
const TypeInfo& TypeOf();
class WiredEvent;

enum class FieldKind {
    Bool,
    Int32,
    Int64,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Quat,
    Color,
    Bounds,
    LayerMask,
    Curve,
    ObjectRef,     // Ref<SceneObject>
    BehaviourRef,  // Ref<T> of a behaviour type
    TemplateRef,   // TemplateRef<T>: a template whose root holds a T
    AssetRef,      // AssetRef<T>
    List,          // std::vector<E>
    Record,        // a small struct with its own field list
    WiredEvent,    // editor-wired calls (platform/reflect/wired_event.hpp)
};

// Maps ids of the objects and behaviours of a template to those of its copy.
class RemapTable {
public:
    void Add(ObjectId from, ObjectId to) { pairs_.emplace_back(from, to); }
    // Empties the table and keeps its storage, for a caller that remaps again and again.
    void Clear() { pairs_.clear(); }
    void Reserve(size_t pairs) { pairs_.reserve(pairs); }
    void Seal() {
        std::sort(pairs_.begin(), pairs_.end(), [](auto& a, auto& b) { return Key(a.first) < Key(b.first); });
    }
    // The copy's id, or `id` itself when it points outside the template.
    ObjectId Map(ObjectId id) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), Key(id),
                                   [](const auto& p, uint64_t k) { return Key(p.first) < k; });
        return it != pairs_.end() && it->first == id ? it->second : id;
    }

private:
    static uint64_t Key(ObjectId id) { return (uint64_t(id.slot) << 32) | id.generation; }
    std::vector<std::pair<ObjectId, ObjectId>> pairs_;
};

class FieldType {
public:
    virtual ~FieldType() = default;
    virtual FieldKind Kind() const = 0;
    virtual std::string Name() const = 0;
    virtual void Copy(void* dst, const void* src) const = 0;
    virtual bool Equals(const void* a, const void* b) const = 0;
    // Rewrites references that point into a template so they point into its copy.
    virtual void Remap(void* /*value*/, const RemapTable& /*map*/) const {}

    // Lists.
    virtual const FieldType* Element() const { return nullptr; }
    virtual size_t Size(const void*) const { return 0; }
    virtual void Resize(void*, size_t) const {}
    virtual void* At(void*, size_t) const { return nullptr; }
    const void* At(const void* v, size_t i) const { return At(const_cast<void*>(v), i); }
    // Records.
    virtual const RecordInfo* Record() const { return nullptr; }
    // Enums.
    virtual std::span<const EnumEntry> EnumEntries() const { return {}; }
    virtual int64_t GetEnum(const void*) const { return 0; }
    virtual void SetEnum(void*, int64_t) const {}
    // Behaviour and template references: the behaviour type they must point to.
    virtual const TypeInfo* TargetType() const { return nullptr; }
    // Asset references: the asset type they must point to.
    virtual const AssetTypeInfo* TargetAssetType() const { return nullptr; }
    // Template and asset references: read and set the shared asset they hold (the content loader and
    // writer use these; an asset of the wrong type is stored as none).
    virtual std::shared_ptr<ObjectTemplate> GetTemplate(const void*) const { return nullptr; }
    virtual void SetTemplate(void*, std::shared_ptr<ObjectTemplate>) const {}
    virtual std::shared_ptr<Asset> GetAsset(const void*) const { return nullptr; }
    virtual void SetAsset(void*, std::shared_ptr<Asset>) const {}
};

template <class T>
const FieldType* FieldTypeOf();
// Defined with WiredEvent, which needs the behaviour types this header cannot include.
const FieldType* WiredEventFieldType();

// What content may put in a numeric field (a whole number, a number or each part of a vector), beyond its
// type: checked by the loader, so a value the game cannot use is an error at its place in the file.
// Bits above the field flags of type_info.hpp.
enum FieldRange : uint32_t {
    kRangeAny = 0,
    kRangePositive = 1u << 8,     // above 0: sizes, radii, heights
    kRangeNotNegative = 1u << 9,  // 0 or more: counts, prices
};

// One editor-set field of a behaviour or record: its name, value type and where it lives in an instance.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    uint32_t flags = 0;
    void* (*access)(const FieldInfo&, void* instance) = nullptr;
    alignas(8) unsigned char member[16] = {};

    void* Address(void* instance) const { return access(*this, instance); }
    const void* Address(const void* instance) const { return access(*this, const_cast<void*>(instance)); }

    template <class C, class V>
    static FieldInfo Make(std::string name, V C::*member, uint32_t flags = 0) {
        static_assert(sizeof(member) <= sizeof(FieldInfo::member));
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTypeOf<V>();
        f.flags = flags;
        std::memcpy(f.member, &member, sizeof(member));
        f.access = [](const FieldInfo& self, void* instance) -> void* {
            V C::*m;
            std::memcpy(&m, self.member, sizeof(m));
            return &(static_cast<C*>(instance)->*m);
        };
        return f;
    }
};

// Field list of a small value record, such as a scene reference by build index.
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    // Members of a base class are accepted too, so a derived record (or asset) lists its base's fields.
    template <class V, class C>
    requires std::is_base_of_v<C, R> RecordBuilder& Field(std::string name, V C::*member,
                                                          uint32_t flags = 0) {
        V R::*own = member;
        info_.fields.push_back(FieldInfo::Make<R, V>(std::move(name), own, flags));
        return *this;
    }

private:
    RecordInfo& info_;
};

// A field that names a template whose root object holds a T.
template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::shared_ptr<ObjectTemplate> t) : template_(std::move(t)) {}
    ObjectTemplate* Get() const { return template_.get(); }
    const std::shared_ptr<ObjectTemplate>& Shared() const { return template_; }
    explicit operator bool() const { return template_ != nullptr; }
    bool operator==(const TemplateRef& o) const { return template_ == o.template_; }

private:
    std::shared_ptr<ObjectTemplate> template_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsTemplateRef : std::false_type {};
template <class T>
struct IsTemplateRef<TemplateRef<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};
template <class T>
concept Reflectable = requires(RecordBuilder<T>& b) {
    T::Reflect(b);
};

template <class T, FieldKind K>
class ValueFieldType final : public FieldType {
public:
    explicit ValueFieldType(std::string name) : name_(std::move(name)) {}
    FieldKind Kind() const override { return K; }
    std::string Name() const override { return name_; }
    void Copy(void* d, const void* s) const override { *static_cast<T*>(d) = *static_cast<const T*>(s); }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const T*>(a) == *static_cast<const T*>(b);
    }

private:
    std::string name_;
};

template <class E>
class EnumFieldType final : public FieldType {
public:
    FieldKind Kind() const override { return FieldKind::Enum; }
    std::string Name() const override { return "enum"; }
    void Copy(void* d, const void* s) const override { *static_cast<E*>(d) = *static_cast<const E*>(s); }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const E*>(a) == *static_cast<const E*>(b);
    }
    std::span<const EnumEntry> EnumEntries() const override { return EnumTraits<E>::Entries(); }
    int64_t GetEnum(const void* v) const override { return static_cast<int64_t>(*static_cast<const E*>(v)); }
    void SetEnum(void* v, int64_t x) const override { *static_cast<E*>(v) = static_cast<E>(x); }
};

template <class T>
class RefFieldType final : public FieldType {
public:
    FieldKind Kind() const override {
        return std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef : FieldKind::BehaviourRef;
    }
    std::string Name() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return "object reference";
        else
            return "reference to " + std::string(T::kTypeName);
    }
    void Copy(void* d, const void* s) const override {
        static_cast<RefBase*>(d)->SetId(static_cast<const RefBase*>(s)->Id());
    }
    bool Equals(const void* a, const void* b) const override {
        return static_cast<const RefBase*>(a)->Id() == static_cast<const RefBase*>(b)->Id();
    }
    void Remap(void* v, const RemapTable& map) const override {
        auto* r = static_cast<RefBase*>(v);
        r->SetId(map.Map(r->Id()));
    }
    const TypeInfo* TargetType() const override {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return &TypeOf<T>();
    }
};

template <class T>
class TemplateRefFieldType final : public FieldType {
public:
    FieldKind Kind() const override { return FieldKind::TemplateRef; }
    std::string Name() const override { return "template of " + std::string(T::kTypeName); }
    void Copy(void* d, const void* s) const override {
        *static_cast<TemplateRef<T>*>(d) = *static_cast<const TemplateRef<T>*>(s);
    }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const TemplateRef<T>*>(a) == *static_cast<const TemplateRef<T>*>(b);
    }
    const TypeInfo* TargetType() const override { return &TypeOf<T>(); }
    std::shared_ptr<ObjectTemplate> GetTemplate(const void* v) const override {
        return static_cast<const TemplateRef<T>*>(v)->Shared();
    }
    void SetTemplate(void* v, std::shared_ptr<ObjectTemplate> t) const override {
        *static_cast<TemplateRef<T>*>(v) = TemplateRef<T>(std::move(t));
    }
};

template <class T>
class AssetRefFieldType final : public FieldType {
public:
    FieldKind Kind() const override { return FieldKind::AssetRef; }
    std::string Name() const override { return "asset " + std::string(T::kAssetTypeName); }
    void Copy(void* d, const void* s) const override {
        *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s);
    }
    bool Equals(const void* a, const void* b) const override {
        return *static_cast<const AssetRef<T>*>(a) == *static_cast<const AssetRef<T>*>(b);
    }
    const AssetTypeInfo* TargetAssetType() const override { return &AssetTypeOf<T>(); }
    std::shared_ptr<Asset> GetAsset(const void* v) const override {
        return static_cast<const AssetRef<T>*>(v)->Shared();
    }
    void SetAsset(void* v, std::shared_ptr<Asset> a) const override {
        *static_cast<AssetRef<T>*>(v) = AssetRef<T>(std::dynamic_pointer_cast<T>(std::move(a)));
    }
};

template <class E>
class ListFieldType final : public FieldType {
public:
    using V = std::vector<E>;
    FieldKind Kind() const override { return FieldKind::List; }
    std::string Name() const override { return "list of " + FieldTypeOf<E>()->Name(); }
    void Copy(void* d, const void* s) const override { *static_cast<V*>(d) = *static_cast<const V*>(s); }
    bool Equals(const void* a, const void* b) const override {
        const V& x = *static_cast<const V*>(a);
        const V& y = *static_cast<const V*>(b);
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!FieldTypeOf<E>()->Equals(&x[i], &y[i])) return false;
        return true;
    }
    void Remap(void* v, const RemapTable& map) const override {
        for (auto& e : *static_cast<V*>(v)) FieldTypeOf<E>()->Remap(&e, map);
    }
    const FieldType* Element() const override { return FieldTypeOf<E>(); }
    size_t Size(const void* v) const override { return static_cast<const V*>(v)->size(); }
    void Resize(void* v, size_t n) const override { static_cast<V*>(v)->resize(n); }
    void* At(void* v, size_t i) const override { return &(*static_cast<V*>(v))[i]; }
};

template <class R>
class RecordFieldType final : public FieldType {
public:
    RecordFieldType() {
        info_.name = std::string(R::kRecordName);
        RecordBuilder<R> b(info_);
        R::Reflect(b);
    }
    FieldKind Kind() const override { return FieldKind::Record; }
    std::string Name() const override { return info_.name; }
    void Copy(void* d, const void* s) const override {
        for (const auto& f : info_.fields) f.type->Copy(f.Address(d), f.Address(s));
    }
    bool Equals(const void* a, const void* b) const override {
        for (const auto& f : info_.fields)
            if (!f.type->Equals(f.Address(a), f.Address(b))) return false;
        return true;
    }
    void Remap(void* v, const RemapTable& map) const override {
        for (const auto& f : info_.fields) f.type->Remap(f.Address(v), map);
    }
    const RecordInfo* Record() const override { return &info_; }

private:
    RecordInfo info_;
};

}  // namespace detail

template <class T>
const FieldType* FieldTypeOf() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        static const ValueFieldType<T, FieldKind::Bool> t("bool");
        return &t;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        static const ValueFieldType<T, FieldKind::Int32> t("int");
        return &t;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        static const ValueFieldType<T, FieldKind::Int64> t("long");
        return &t;
    } else if constexpr (std::is_same_v<T, float>) {
        static const ValueFieldType<T, FieldKind::Float> t("float");
        return &t;
    } else if constexpr (std::is_same_v<T, double>) {
        static const ValueFieldType<T, FieldKind::Double> t("double");
        return &t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const ValueFieldType<T, FieldKind::String> t("string");
        return &t;
    } else if constexpr (std::is_enum_v<T>) {
        static const EnumFieldType<T> t;
        return &t;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        static const ValueFieldType<T, FieldKind::Vec2> t("Vec2");
        return &t;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        static const ValueFieldType<T, FieldKind::Vec3> t("Vec3");
        return &t;
    } else if constexpr (std::is_same_v<T, Quat>) {
        static const ValueFieldType<T, FieldKind::Quat> t("Quat");
        return &t;
    } else if constexpr (std::is_same_v<T, Color>) {
        static const ValueFieldType<T, FieldKind::Color> t("Color");
        return &t;
    } else if constexpr (std::is_same_v<T, Bounds>) {
        static const ValueFieldType<T, FieldKind::Bounds> t("Bounds");
        return &t;
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        static const ValueFieldType<T, FieldKind::LayerMask> t("LayerMask");
        return &t;
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        static const ValueFieldType<T, FieldKind::Curve> t("AnimationCurve");
        return &t;
    } else if constexpr (IsRef<T>::value) {
        static const RefFieldType<std::remove_pointer_t<decltype(std::declval<T>().Get())>> t;
        return &t;
    } else if constexpr (IsTemplateRef<T>::value) {
        using Root = typename decltype(
            []<class U>(TemplateRef<U>*) { return std::type_identity<U>{}; }(static_cast<T*>(nullptr)))::type;
        static const TemplateRefFieldType<Root> t;
        return &t;
    } else if constexpr (IsAssetRef<T>::value) {
        static const AssetRefFieldType<std::remove_pointer_t<decltype(std::declval<T>().Get())>> t;
        return &t;
    } else if constexpr (std::is_same_v<T, WiredEvent>) {
        return WiredEventFieldType();
    } else if constexpr (IsVector<T>::value) {
        static const ListFieldType<typename T::value_type> t;
        return &t;
    } else if constexpr (Reflectable<T>) {
        static const RecordFieldType<T> t;
        return &t;
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be an editor-set field");
    }
}

}  // namespace engine
