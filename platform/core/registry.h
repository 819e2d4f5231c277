// The one registry of component types: for each type its name, a factory, its
// authored fields (read by the scene loader) and its named operations and
// routines (called by animation events, canvas events, delayed calls and
// timed sequences started by name).
//
//   sp::Registry::Get().Add<ManagerPos>("ManagerPos")
//       .Field("sceneStartCloud", &ManagerPos::sceneStartCloud)
//       .Op("ItemInOrder", &ManagerPos::ItemInOrder)
//       .Routine("GameComplete", &ManagerPos::GameComplete);
//
// Fields, operations and routines may also be given as accessors and lambdas,
// so numbered names register in a loop:
//
//   for (int n = 1; n <= 3; ++n)
//       b.Field("pos" + std::to_string(n), [n](ManagerPos& m) -> Ref<SceneObject>& { return m.pos[n - 1]; })
//           .Routine("setToPos" + std::to_string(n), [n](ManagerPos& m) { return m.DealIntoSlot(n); });
//
// A run of fields or of operations may be given as one list:
//
//   b.Fields({{"anim", &FingersTouch::anim}, {"toogle", &FingersTouch::toogle}})
//       .Ops({{"PlayNo", &Panda::PlayNo}, {"PlayHappySound", &Panda::PlayHappySound}});
//
// Field types: bool, int, float, std::string, Vec2, Vec3, Color, Ref<SceneObject>
// (an object or transform, by name), Ref<C> for a component type C (the object
// named, which must carry a C), Template, SpriteName, ClipName, ControllerPath,
// OpBinding (a call of a named operation, see below), and std::vector of any
// of these.
#pragma once

#include "platform/core/frame_reader.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

#include <cmath>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace sp {

struct ObjectDesc;
struct SceneDesc;
/// A stored scene-object tree that can be cloned (a template file).
using Template = std::shared_ptr<const ObjectDesc>;
/// Name of a sprite in the sprite catalog.
struct SpriteName {
    std::string name;
};
/// Name of a sound clip in the sound catalog.
struct ClipName {
    std::string name;
};
/// Path of an animation controller file under scenes/.
struct ControllerPath {
    std::string path;
};

enum class FieldKind {
    Binding,
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Object,
    Component,
    Template,
    Sprite,
    Clip,
    Controller
};

/// The authored value of a field, as the loader hands it to a setter.
class FieldData {
  public:
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Vec2 AsVec2() const;
    Vec3 AsVec3() const;
    Color AsColor() const;
    bool IsNull() const;
    size_t Size() const;
    FieldData At(size_t i) const;
    SceneObject* AsObject() const; ///< resolved by name among the objects being loaded
    Template AsTemplate() const;
    bool Has(const char* key) const; ///< an object value with this key
    FieldData Key(const char* key) const;

    const void* raw = nullptr;     // nlohmann::json, private to the loader
    const void* context = nullptr; // the loader's name table
};

using OpArg = std::variant<std::monostate, int, float, std::string>;

/// The argument a named operation takes (a bool travels as an int).
enum class OpArgKind { None, Int, Float, Bool, String };

/// A call of a named operation of a component on an object, authored in scene
/// data and checked at load (the object exists, one of its components has the
/// operation, the argument is the one the operation takes):
///   {"object": "Board", "op": "DragPentagon"}
///   {"object": "Board", "op": "Select", "int": 2}     (or "float", "bool", "string")
struct OpBinding {
    Ref<SceneObject> object;
    std::string op;
    OpArg arg;
    /// Calls the operation on the first live component of the object that has
    /// it; false when the object is gone or none of its components has it.
    bool Call() const;
};

struct FieldSpec {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool array = false;
    /// For component references: does a component of this type satisfy the field?
    std::function<bool(const Component&)> accepts;
    std::string acceptsName;
    std::function<void(Component&, const FieldData&)> set;
    /// Authored numbers lie from `low` to `high` (above `low`, when `lowOpen`).
    double low = -HUGE_VAL, high = HUGE_VAL;
    bool lowOpen = false;
};

/// Something a component needs of the scene it is loaded into: the loader
/// refuses a scene that lacks it, with one error naming the file, the object
/// and what is missing. Components inside templates that a scene's fields
/// name (items dealt at run time) are held to the scene that names them.
struct SceneNeed {
    enum class Kind {
        Service,      ///< a component of a type on an active object somewhere in the scene
        OnObject,     ///< a component of a type on the component's own object
        Tagged,       ///< an object with this tag (carrying a component of a type, when given)
        Named,        ///< an object with this name
        FieldSet,     ///< this authored field is given and not null
        TemplateWith, ///< this template field names a template whose root carries a component of a type
    };
    Kind kind = Kind::Service;
    std::string name;        ///< tag, object name or field name
    std::string description; ///< what is missing, in the message ("the hint controller PointerStarter")
    std::function<bool(const Component&)> accepts;
};

struct TypeDesc {
    std::string name;
    std::function<std::shared_ptr<Component>()> make;
    std::vector<FieldSpec> fields;
    std::map<std::string, std::function<void(Component&, const OpArg&)>> ops;
    std::map<std::string, OpArgKind> opArgs; ///< what each operation takes
    std::map<std::string, std::function<Routine(Component&)>> routines;
    std::shared_ptr<Component> prototype; ///< a default instance, for type tests at load time
    /// A check of a whole scene file that holds a component of this type, run
    /// once per file after its fields are validated; throws LoadError.
    std::function<void(const SceneDesc&)> sceneCheck;
    std::vector<SceneNeed> needs; ///< what the scene must hold for this type
    /// Reached by others through the scene's service table (a type with a
    /// MyInstance or Instance lookup, or one marked Service()).
    bool service = false;
    /// Interfaces it is also reached as (ServesAs), besides its own type.
    std::vector<const std::type_info*> servesAs;
    const FieldSpec* FindField(const std::string& n) const;
};

namespace detail {
template <class M> struct FieldTraits;
template <> struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static void Set(bool& m, const FieldData& d) { m = d.AsBool(); }
};
template <> struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static void Set(int& m, const FieldData& d) { m = d.AsInt(); }
};
template <> struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static void Set(float& m, const FieldData& d) { m = d.AsFloat(); }
};
template <> struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static void Set(std::string& m, const FieldData& d) { m = d.AsString(); }
};
template <> struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
    static void Set(Vec2& m, const FieldData& d) { m = d.AsVec2(); }
};
template <> struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static void Set(Vec3& m, const FieldData& d) { m = d.AsVec3(); }
};
template <> struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static void Set(Color& m, const FieldData& d) { m = d.AsColor(); }
};
template <> struct FieldTraits<SpriteName> {
    static constexpr FieldKind kind = FieldKind::Sprite;
    static void Set(SpriteName& m, const FieldData& d) { m.name = d.IsNull() ? "" : d.AsString(); }
};
template <> struct FieldTraits<ClipName> {
    static constexpr FieldKind kind = FieldKind::Clip;
    static void Set(ClipName& m, const FieldData& d) { m.name = d.IsNull() ? "" : d.AsString(); }
};
template <> struct FieldTraits<ControllerPath> {
    static constexpr FieldKind kind = FieldKind::Controller;
    static void Set(ControllerPath& m, const FieldData& d) { m.path = d.IsNull() ? "" : d.AsString(); }
};
template <> struct FieldTraits<OpBinding> {
    static constexpr FieldKind kind = FieldKind::Binding;
    static void Set(OpBinding& m, const FieldData& d) {
        SceneObject* o = d.Key("object").AsObject();
        m.object = o ? o->ref() : Ref<SceneObject>();
        m.op = d.Key("op").AsString();
        m.arg = {};
        if (d.Has("int")) m.arg = d.Key("int").AsInt();
        if (d.Has("float")) m.arg = d.Key("float").AsFloat();
        if (d.Has("bool")) m.arg = int(d.Key("bool").AsBool());
        if (d.Has("string")) m.arg = d.Key("string").AsString();
    }
};
template <> struct FieldTraits<Template> {
    static constexpr FieldKind kind = FieldKind::Template;
    static void Set(Template& m, const FieldData& d) { m = d.AsTemplate(); }
};
template <> struct FieldTraits<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::Object;
    static void Set(Ref<SceneObject>& m, const FieldData& d) {
        SceneObject* o = d.AsObject();
        m = o ? o->ref() : Ref<SceneObject>();
    }
};
template <class C> struct FieldTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>);
    static constexpr FieldKind kind = FieldKind::Component;
    static void Set(Ref<C>& m, const FieldData& d) {
        SceneObject* o = d.AsObject();
        C* c = o ? o->GetComponent<C>() : nullptr;
        m = c ? c->template ref<C>() : Ref<C>();
    }
};
template <class E> struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldTraits<E>::kind;
    static void Set(std::vector<E>& m, const FieldData& d) {
        m.clear();
        for (size_t i = 0; i < d.Size(); ++i) {
            E e{};
            FieldTraits<E>::Set(e, d.At(i));
            m.push_back(std::move(e));
        }
    }
};
template <class M> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type {};
template <class M> struct ElemType { using type = M; };
template <class E> struct ElemType<std::vector<E>> { using type = E; };
template <class M> struct RefTarget { using type = void; };
template <class C> struct RefTarget<Ref<C>> { using type = C; };
// The argument type of a one-argument operation lambda `(T&, A)`.
template <class F> struct SecondArg : SecondArg<decltype(&F::operator())> {};
template <class L, class R, class C, class A> struct SecondArg<R (L::*)(C, A) const> {
    using type = std::decay_t<A>;
};
} // namespace detail

template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(TypeDesc& d) : d_(d) {}

    template <class M, class Owner> TypeBuilder& Field(const std::string& name, M Owner::*member) {
        return Field(name, [member](T& t) -> M& { return t.*member; });
    }
    /// A field reached through `access(T&)`, which returns a reference to the value.
    template <class F>
    requires(!std::is_member_pointer_v<F> && std::is_lvalue_reference_v<std::invoke_result_t<F, T&>>)
        TypeBuilder& Field(const std::string& name, F access) {
        using M = std::remove_reference_t<std::invoke_result_t<F, T&>>;
        FieldSpec f;
        f.name = name;
        f.kind = detail::FieldTraits<M>::kind;
        f.array = detail::IsVector<M>::value;
        using Target = typename detail::RefTarget<typename detail::ElemType<M>::type>::type;
        if constexpr (!std::is_void_v<Target> && !std::is_same_v<Target, SceneObject>) {
            f.accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
            f.acceptsName = typeid(Target).name();
        }
        f.set = [access](Component& c, const FieldData& data) {
            detail::FieldTraits<M>::Set(access(static_cast<T&>(c)), data);
        };
        d_.fields.push_back(std::move(f));
        return *this;
    }

    /// A name and a member, an entry of Fields (a data member) or Ops (a member
    /// function without argument or with one), registered as Field / Op would.
    template <bool IsOp> struct Named {
        template <class P>
        requires(std::is_member_function_pointer_v<P> == IsOp) Named(const char* name, P member)
            : add([name, member](TypeBuilder& b) {
                  if constexpr (IsOp)
                      b.Op(name, member);
                  else
                      b.Field(name, member);
              }) {}
        std::function<void(TypeBuilder&)> add;
    };
    /// Several fields in the order given: `b.Fields({{"anim", &T::anim}, {"toogle", &T::toogle}})`.
    TypeBuilder& Fields(std::initializer_list<Named<false>> fields) { return AddAll(fields); }
    /// Several operations: `b.Ops({{"PlayNo", &T::PlayNo}, {"PlayTickle", &T::PlayTickle}})`.
    TypeBuilder& Ops(std::initializer_list<Named<true>> ops) { return AddAll(ops); }

    /// The numbers authored for the field last added lie from `low` to `high` (above `low`, when `lowOpen`).
    TypeBuilder& Within(double low, double high, bool lowOpen = false) {
        FieldSpec& f = d_.fields.back();
        f.low = low, f.high = high, f.lowOpen = lowOpen;
        return *this;
    }

    template <class Owner> TypeBuilder& Op(const std::string& name, void (Owner::*fn)()) {
        return Op(name, [fn](T& t) { (t.*fn)(); });
    }
    template <class Owner, class A> TypeBuilder& Op(const std::string& name, void (Owner::*fn)(A)) {
        return Op(name, [fn](T& t, std::decay_t<A> v) { (t.*fn)(v); });
    }
    /// An operation as a lambda taking the component.
    template <class F>
    requires(!std::is_member_pointer_v<F> && std::invocable<F, T&>) TypeBuilder& Op(const std::string& name,
                                                                                    F fn) {
        d_.ops[name] = [fn](Component& c, const OpArg&) { fn(static_cast<T&>(c)); };
        d_.opArgs[name] = OpArgKind::None;
        return *this;
    }
    /// An operation as a lambda taking the component and one argument (int, float, bool or string).
    template <class F>
    requires(!std::is_member_pointer_v<F> && !std::invocable<F, T&>) TypeBuilder& Op(const std::string& name,
                                                                                     F fn) {
        using Arg = typename detail::SecondArg<F>::type;
        d_.ops[name] = [fn](Component& c, const OpArg& a) {
            Arg v{};
            if constexpr (std::is_same_v<Arg, int>) {
                if (auto* p = std::get_if<int>(&a))
                    v = *p;
                else if (auto* q = std::get_if<float>(&a))
                    v = int(*q);
            } else if constexpr (std::is_same_v<Arg, float>) {
                if (auto* p = std::get_if<float>(&a))
                    v = *p;
                else if (auto* q = std::get_if<int>(&a))
                    v = float(*q);
            } else if constexpr (std::is_same_v<Arg, bool>) {
                if (auto* p = std::get_if<int>(&a)) v = *p != 0;
            } else {
                if (auto* p = std::get_if<std::string>(&a)) v = *p;
            }
            fn(static_cast<T&>(c), v);
        };
        d_.opArgs[name] = std::is_same_v<Arg, int>     ? OpArgKind::Int
                          : std::is_same_v<Arg, float> ? OpArgKind::Float
                          : std::is_same_v<Arg, bool>  ? OpArgKind::Bool
                                                       : OpArgKind::String;
        return *this;
    }
    /// A check of every scene file that holds this type (see TypeDesc::sceneCheck).
    TypeBuilder& SceneCheck(std::function<void(const SceneDesc&)> check) {
        d_.sceneCheck = std::move(check);
        return *this;
    }
    template <class Owner> TypeBuilder& Routine(const std::string& name, sp::Routine (Owner::*fn)()) {
        return Routine(name, [fn](T& t) { return (t.*fn)(); });
    }
    /// A routine as a lambda taking the component and returning the routine.
    template <class F>
    requires(!std::is_member_pointer_v<F> && std::is_same_v<std::invoke_result_t<F, T&>, sp::Routine>)
        TypeBuilder& Routine(const std::string& name, F fn) {
        d_.routines[name] = [fn](Component& c) { return fn(static_cast<T&>(c)); };
        return *this;
    }

    // What the type needs of its scene; checked by the loader (see SceneNeed).

    /// A component of type S on an active object of the scene (a service reached through MyInstance).
    template <class S> TypeBuilder& Needs(const std::string& description) {
        return Need(SceneNeed::Kind::Service, "", description, Accepts<S>());
    }
    /// A component of type S on this component's own object.
    template <class S> TypeBuilder& NeedsOnObject(const std::string& description) {
        return Need(SceneNeed::Kind::OnObject, "", description, Accepts<S>());
    }
    /// An object tagged `tag` carrying a component of type S.
    template <class S> TypeBuilder& NeedsTagged(const std::string& tag, const std::string& description) {
        return Need(SceneNeed::Kind::Tagged, tag, description, Accepts<S>());
    }
    /// An object named `name`.
    TypeBuilder& NeedsNamed(const std::string& name, const std::string& description) {
        return Need(SceneNeed::Kind::Named, name, description, {});
    }
    /// The authored field `field` given and not null.
    TypeBuilder& NeedsSet(const std::string& field, const std::string& description) {
        return Need(SceneNeed::Kind::FieldSet, field, description, {});
    }
    /// The template field `field` naming a template whose root object carries a component of type S.
    template <class S>
    TypeBuilder& NeedsTemplateWith(const std::string& field, const std::string& description) {
        return Need(SceneNeed::Kind::TemplateWith, field, description, Accepts<S>());
    }

    /// Kept in the scene's service table although it has no lookup of its own.
    TypeBuilder& Service() {
        d_.service = true;
        return *this;
    }
    /// Kept in the scene's service table under the interface I as well, so
    /// that code which knows only I reaches it (Engine::ServiceAs<I>).
    template <class I> TypeBuilder& ServesAs() {
        static_assert(std::is_base_of_v<I, T>);
        d_.service = true;
        d_.servesAs.push_back(&typeid(I));
        return *this;
    }

  private:
    template <class E> TypeBuilder& AddAll(std::initializer_list<E> entries) {
        for (const E& e : entries)
            e.add(*this);
        return *this;
    }
    template <class S> static std::function<bool(const Component&)> Accepts() {
        return [](const Component& c) { return dynamic_cast<const S*>(&c) != nullptr; };
    }
    TypeBuilder& Need(SceneNeed::Kind kind, const std::string& name, const std::string& description,
                      std::function<bool(const Component&)> accepts) {
        d_.needs.push_back({kind, name, description, std::move(accepts)});
        return *this;
    }
    TypeDesc& d_;
};

class Registry {
  public:
    static Registry& Get();

    /// Registers T under `name`, with the fields and operations of its base types given by `inherit`.
    template <class T> TypeBuilder<T> Add(const std::string& name, const std::string& inherit = "") {
        TypeDesc& d = Insert(name, inherit);
        d.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        d.prototype = nullptr;
        types_by_cpp_[typeid(T).name()] = &d;
        d.service = requires {
            T::MyInstance();
        }
        || requires {
            T::Instance();
        };
        return TypeBuilder<T>(d);
    }
    const TypeDesc* Find(const std::string& name) const;
    const TypeDesc* FindByCppType(const std::type_info& t) const;
    /// Makes a component of the named type, or null for an unknown name.
    std::shared_ptr<Component> Make(const std::string& name) const;
    const Component& Prototype(const TypeDesc& d) const;
    std::vector<std::string> Names() const;

    /// A maker of a per-engine input reader (frame_reader.h): every engine
    /// made from now on makes one, in the order they were added.
    using FrameReaderMaker = std::function<std::shared_ptr<FrameReader>()>;
    void AddFrameReader(FrameReaderMaker make) { frameReaders_.push_back(std::move(make)); }
    const std::vector<FrameReaderMaker>& FrameReaders() const { return frameReaders_; }

  private:
    TypeDesc& Insert(const std::string& name, const std::string& inherit);
    std::map<std::string, std::unique_ptr<TypeDesc>> types_;
    std::map<std::string, TypeDesc*> types_by_cpp_;
    std::vector<FrameReaderMaker> frameReaders_;
};

} // namespace sp
