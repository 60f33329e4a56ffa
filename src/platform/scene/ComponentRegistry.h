#pragma once
// The registry of component kinds. Each kind declares its authored fields once:
//
//   void RankManager::Register(ComponentRegistry& r) {
//       r.Register<RankManager>("RankManager")
//           .Field("maxQualifiedPlayers", &RankManager::maxQualifiedPlayers)
//           .Field("waitTimer", &RankManager::waitTimer);
//   }
//
// Templates name kinds and fields by these names; the loader refuses anything else. A field may also
// declare the rule its values keep besides their type (FieldRules.h), checked on every template:
//
//       .Field("mass", &Rigidbody::mass, Rules::Positive())
//
// A kind whose one instance is made from a template of its own (managers, panels) names the folder
// of that template as `static constexpr std::string_view TemplateFolder`; the boot checks it exists.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, DecodeContext&)> decode;
};

struct ComponentKind {
    std::string name;
    std::type_index type = typeid(void);
    uint32_t hookMask = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    /// Resource path of the template the kind's one instance is made from, or "" when it has none.
    std::string templatePath;
    /// One default-constructed instance, used to answer "is this kind a T" while validating.
    std::unique_ptr<Component> prototype;

    const FieldInfo* FindField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
class KindBuilder {
public:
    explicit KindBuilder(ComponentKind& k) : kind(&k) {}
    /// Declares an authored field. The member may belong to T or to one of its bases.
    template <class B, class F>
    KindBuilder& Field(std::string name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>,
                      "Field: the member must belong to the kind or one of its bases");
        kind->fields.push_back({std::move(name), [member](Component& c, const Json& j, DecodeContext& ctx) {
                                    return FieldCodec<F>::Decode(j, ctx, static_cast<T&>(c).*member);
                                }});
        return *this;
    }
    /// Declares an authored field whose value must also keep `rule`: a callable taking the decoded
    /// value and the decode context, which returns false with ctx.error set for a value it refuses.
    template <class B, class F, class Rule>
    KindBuilder& Field(std::string name, F B::*member, Rule rule) {
        static_assert(std::is_base_of_v<B, T>,
                      "Field: the member must belong to the kind or one of its bases");
        kind->fields.push_back(
            {std::move(name), [member, rule](Component& c, const Json& j, DecodeContext& ctx) {
                 F& value = static_cast<T&>(c).*member;
                 if (!FieldCodec<F>::Decode(j, ctx, value)) return false;
                 // A copy decodes what loading already checked.
                 return !ctx.validateOnly || rule(std::as_const(value), ctx);
             }});
        return *this;
    }

private:
    ComponentKind* kind;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    KindBuilder<T> Register(std::string name) {
        // Registering a kind again replaces its declaration (tests set up the registry repeatedly).
        if (auto it = byType.find(typeid(T)); it != byType.end()) {
            it->second->fields.clear();
            return KindBuilder<T>(*it->second);
        }
        auto kind = std::make_unique<ComponentKind>();
        kind->name = std::move(name);
        kind->type = typeid(T);
        kind->hookMask = HookMaskOf<T>();
        kind->create = [] { return std::unique_ptr<Component>(new T()); };
        kind->prototype = kind->create();
        if constexpr (requires { T::TemplateFolder; })
            if (!T::TemplateFolder.empty()) kind->templatePath = std::string(T::TemplateFolder) + kind->name;
        ComponentKind& ref = *kind;
        byType[ref.type] = &ref;
        byName[ref.name] = &ref;
        kinds.push_back(std::move(kind));
        return KindBuilder<T>(ref);
    }

    const ComponentKind* Find(std::string_view name) const {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    }
    template <class T>
    const ComponentKind* KindOf() const {
        auto it = byType.find(typeid(T));
        return it == byType.end() ? nullptr : it->second;
    }
    /// The registered name of kind T (the class name), or "" when T was never registered.
    template <class T>
    std::string_view NameOf() const {
        const ComponentKind* k = KindOf<T>();
        return k ? std::string_view(k->name) : std::string_view{};
    }
    const std::vector<std::unique_ptr<ComponentKind>>& Kinds() const { return kinds; }

    /// Adds a component of `kind` to `object`, as a template copy does.
    static Component& AddTo(SceneObject& object, const ComponentKind& kind) {
        return object.Attach(kind.create(), kind.hookMask, &kind);
    }

private:
    std::vector<std::unique_ptr<ComponentKind>> kinds;
    std::unordered_map<std::type_index, ComponentKind*> byType;
    std::unordered_map<std::string, ComponentKind*> byName;
};

template <class T>
T* FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::FirstOf(SceneObject* o) {
    return o->GetComponent<T>();
}

}  // namespace scramble
