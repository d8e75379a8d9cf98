#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/GObject.h"

namespace ui {

class Controller;
class Transition;

// An object with ordered children (first drawn first, last on top), named controllers and named
// animations. Lookups come in two forms: GetX logs one error naming this component and the missing
// name and yields nothing; FindX yields nothing silently, for what may legitimately be absent.
class GComponent : public GObject {
  public:
    GComponent();
    ~GComponent() override;

    ObjectType type() const override { return ObjectType::Component; }

    GObject* AddChild(std::unique_ptr<GObject> child);
    // index is clamped to [0, numChildren].
    GObject* AddChildAt(std::unique_ptr<GObject> child, int index);
    template <class T>
    T* Add(std::unique_ptr<T> child) {
        T* raw = child.get();
        AddChild(std::move(child));
        return raw;
    }
    // Hands the child back to the caller (nothing when it is not a child).
    std::unique_ptr<GObject> RemoveChild(GObject* child);
    std::unique_ptr<GObject> RemoveChildAt(int index);
    // Disposes every child.
    void RemoveChildren();
    // Moves child to index, clamped to the last place.
    void SetChildIndex(GObject* child, int index);
    int GetChildIndex(const GObject* child) const;
    GObject* GetChildAt(int index) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<std::unique_ptr<GObject>>& children() const { return children_; }
    bool IsAncestorOf(const GObject* object) const;
    // How many objects below this one are on a render layer other than 0.
    int layeredDescendants() const { return layered_; }

    GObject* GetChild(std::string_view name) const;
    GObject* FindChild(std::string_view name) const;
    // Typed lookup: a missing child or one of another kind logs an error and yields nothing.
    template <class T>
    T* GetChildAs(std::string_view name) const {
        GObject* child = GetChild(name);
        if (child == nullptr)
            return nullptr;
        T* typed = dynamic_cast<T*>(child);
        if (typed == nullptr)
            ReportWrongType(name, *child);
        return typed;
    }
    template <class T>
    T* FindChildAs(std::string_view name) const {
        return dynamic_cast<T*>(FindChild(name));
    }
    GComponent* GetCom(std::string_view name) const { return GetChildAs<GComponent>(name); }
    GButton* GetButton(std::string_view name) const;
    GTextField* GetTextField(std::string_view name) const;
    GProgressBar* GetProgressBar(std::string_view name) const;
    GLoader* GetLoader(std::string_view name) const;
    GImage* GetImage(std::string_view name) const;
    GList* GetList(std::string_view name) const;
    GGraph* GetGraph(std::string_view name) const;
    GGroup* GetGroup(std::string_view name) const;
    // Names separated by '.' or '/', each a child of the previous ("dipanel.close_btn").
    GObject* GetChildByPath(std::string_view path) const;
    GObject* FindChildByPath(std::string_view path) const;

    Controller* AddController(std::unique_ptr<Controller> controller);
    Controller* GetController(std::string_view name) const;
    Controller* FindController(std::string_view name) const;
    const std::vector<std::unique_ptr<Controller>>& controllers() const { return controllers_; }
    // Called by a controller of this component when its page changes.
    void ApplyController(Controller* controller);

    Transition* AddTransition(std::unique_ptr<Transition> transition);
    Transition* GetTransition(std::string_view name) const;
    Transition* FindTransition(std::string_view name) const;
    const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }

    // A component with a child "title" shows its text there and one with a child "icon" its
    // icon, like a label.
    std::string text() const override;
    void text(const std::string& value) override;
    std::string icon() const override;
    void icon(const std::string& value) override;

    // Taps inside the rectangle hit this component even where no child is.
    bool opaque() const { return opaque_; }
    void opaque(bool value) { opaque_ = value; }
    // Children are cut to the rectangle (drawing and hit-testing).
    bool clipping() const { return clipping_; }
    void clipping(bool value) {
        clipping_ = value;
        MarkDirty();
    }
    // A drawing hint: the renderer may batch the children.
    bool batching() const { return batching_; }
    void batching(bool value) { batching_ = value; }

    // The package and component this was built from ("Game", "GameWnd"), for messages.
    const std::string& packageName() const { return packageName_; }
    const std::string& resourceName() const { return resourceName_; }
    void SetSource(std::string package, std::string resource);
    // "Game/GameWnd" or, for hand-made components, the path of names.
    std::string Describe() const;

    // Called once the package loader has built children, controllers and animations.
    virtual void ConstructExtension() {}

  protected:
    void MarkDisposedDeep() override;
    void ReportWrongType(std::string_view name, const GObject& child) const;
    virtual void HandleChildrenChanged() {}
    // Moves and stretches the children by their relations; components that override this call it.
    void HandleSizeChanged() override;

  private:
    friend class GObject;
    void AttachChild(GObject* child);
    // Adds to the layered count of this component and its ancestors.
    void CountLayered(int delta);
    void DetachChild(GObject* child);

    std::vector<std::unique_ptr<GObject>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    std::string packageName_;
    std::string resourceName_;
    bool opaque_ = true;
    bool clipping_ = false;
    bool batching_ = false;
    int layered_ = 0;
    Vec2 lastSize_;
};

}  // namespace ui
