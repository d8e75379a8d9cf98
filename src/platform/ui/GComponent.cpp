/*
 * Owns a component's children, controllers and transitions, and keeps the links between them
 * consistent. Children enter through AttachChild and leave through DetachChild, which set the
 * parent pointer and carry the count of layered objects up the ancestors. A size change moves and
 * resizes children by their relations, and a controller change is handed on to them. Lookups come
 * in pairs: the Find methods return null quietly, while the Get methods also log an error.
 */
#include "platform/ui/GComponent.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Transition.h"

namespace ui {

GComponent::GComponent() = default;

GComponent::~GComponent() {
    // Children go first: their gears point at this component's controllers.
    children_.clear();
    transitions_.clear();
    controllers_.clear();
}

void GComponent::SetSource(std::string package, std::string resource) {
    packageName_ = std::move(package);
    resourceName_ = std::move(resource);
}

// Builds the name used in log messages. Package "Main" with resource "Shop" gives component
// "Main/Shop", followed by the path name in brackets if the object has a name other than "Shop".
// Without a resource only the path name is shown.
std::string GComponent::Describe() const {
    std::string d = "component \"";
    if (!resourceName_.empty()) {
        d += packageName_.empty() ? resourceName_ : packageName_ + "/" + resourceName_;
        if (!name().empty() && name() != resourceName_)
            d += "\" (\"" + PathName() + "\")";
        else
            d += "\"";
        return d;
    }
    return d + PathName() + "\"";
}

namespace {
// The objects of a subtree on a render layer other than 0.
int LayeredIn(GObject& object) {
    // A component already keeps the total for its descendants, so no walk through the subtree is
    // needed.
    const GComponent* com = object.asCom();
    return (object.renderLayer() != 0 ? 1 : 0) + (com ? com->layeredDescendants() : 0);
}
}  // namespace

// Each component's count covers its whole subtree, so a change has to reach every ancestor up to
// the root.
void GComponent::CountLayered(int delta) {
    for (GComponent* c = this; c != nullptr; c = c->parent_)
        c->layered_ += delta;
}

void GComponent::AttachChild(GObject* child) {
    child->parent_ = this;
    // A subtree may arrive with layered objects inside, so its full total is added, not just one
    // for the child.
    if (const int n = LayeredIn(*child))
        CountLayered(n);
}

// Applies the change in size since the last call to each child according to its relation flags. If
// the width grows from 100 to 140, a right relation moves the child by 40, a width relation widens
// it by 40 and a centre relation moves it by 20. Flags add up when several are set.
void GComponent::HandleSizeChanged() {
    const float dw = width() - lastSize_.x;
    const float dh = height() - lastSize_.y;
    // Stored before any child is touched, so a size change set off from here is measured from the
    // new size.
    lastSize_ = size();
    if (dw == 0 && dh == 0)
        return;
    for (auto& i : children_) {
        GObject* c = i.get();
        const int r = c->relations();
        if (r == kRelationNone)
            continue;
        float x = c->x(), y = c->y(), w = c->width(), h = c->height();
        if (r & kRelationWidth)
            w += dw;
        if (r & kRelationHeight)
            h += dh;
        if (r & kRelationRight)
            x += dw;
        if (r & kRelationBottom)
            y += dh;
        if (r & kRelationCenterX)
            x += dw / 2;
        if (r & kRelationCenterY)
            y += dh / 2;
        c->SetXY(x, y);
        c->SetSize(w, h);
    }
}

void GComponent::DetachChild(GObject* child) {
    // Members of a removed group stay children of this component, so their pointers to it are
    // cleared before it can be destroyed.
    if (child->type() == ObjectType::Group) {
        for (auto& c : children_) {
            if (c->group_ == child)
                c->group_ = nullptr;
        }
    }
    // Gears bound to this component's controllers would outlive them once the child moves on.
    for (auto& g : child->gears_) {
        // Gears bound to controllers of other components are kept.
        if (g && g->controller() && g->controller()->parent() == this)
            g.reset();
    }
    child->group_ = nullptr;
    child->parent_ = nullptr;
    // The counts are taken off starting from this component, because the child's own parent link
    // is already cleared.
    if (const int n = LayeredIn(*child))
        CountLayered(-n);
}

GObject* GComponent::AddChild(std::unique_ptr<GObject> child) {
    return AddChildAt(std::move(child), numChildren());
}

GObject* GComponent::AddChildAt(std::unique_ptr<GObject> child, int index) {
    if (!child)
        return nullptr;
    GObject* raw = child.get();
    if (raw->parent_ != nullptr) {
        engine::Log::Error("ui: " + raw->PathName() + " is added to " + Describe() +
                           " while it still has a parent");
        return nullptr;
    }
    // An index out of range is moved to the nearest end: -1 inserts at the front, a too large one
    // appends.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, std::move(child));
    // The link is set before HandleChildrenChanged, so that hook sees the child in the list with
    // its parent in place.
    AttachChild(raw);
    MarkDirty();
    HandleChildrenChanged();
    return raw;
}

// Ownership passes to the caller; a child that is not in the list gives null and changes nothing.
std::unique_ptr<GObject> GComponent::RemoveChild(GObject* child) {
    const int index = GetChildIndex(child);
    if (index < 0)
        return nullptr;
    return RemoveChildAt(index);
}

std::unique_ptr<GObject> GComponent::RemoveChildAt(int index) {
    if (index < 0 || index >= numChildren())
        return nullptr;
    // Moved out first, so erasing the slot removes an empty pointer and not the object.
    std::unique_ptr<GObject> owned = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    DetachChild(owned.get());
    MarkDirty();
    HandleChildrenChanged();
    return owned;
}

void GComponent::RemoveChildren() {
    // The list is read afresh on each round, because Dispose can take the child out of it.
    while (!children_.empty()) {
        GObject* child = children_.back().get();
        child->Dispose();
        // A child disposed earlier (its window closed by an earlier handler of the same tap)
        // is only marked and still here: it leaves now and is destroyed with the frame's others.
        if (!children_.empty() && children_.back().get() == child)
            GRoot::inst().DeferDelete(RemoveChildAt(numChildren() - 1));
    }
}

// The index is the child's place in the finished list. Moving A in A, B, C, D to 2 first leaves B,
// C, D and then gives B, C, A, D.
void GComponent::SetChildIndex(GObject* child, int index) {
    const int from = GetChildIndex(child);
    if (from < 0)
        return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == from)
        return;
    auto owned = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    MarkDirty();
    HandleChildrenChanged();
}

// Compares addresses only and does not look into the child, so it can also be asked about a
// pointer whose object may be gone, as GButton does for its title and icon.
int GComponent::GetChildIndex(const GObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child)
            return i;
    }
    return -1;
}

GObject* GComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[index].get();
}

// The search starts at the object's parent, so a component is not its own ancestor, and null gives
// false.
bool GComponent::IsAncestorOf(const GObject* object) const {
    for (const GObject* o = object ? object->parent() : nullptr; o != nullptr; o = o->parent()) {
        if (o == this)
            return true;
    }
    return false;
}

// Looks at direct children only; among equal names the first in the list wins.
GObject* GComponent::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

GObject* GComponent::GetChild(std::string_view name) const {
    GObject* c = FindChild(name);
    if (c == nullptr) {
        engine::Log::Error("ui: " + Describe() + " has no child \"" + std::string(name) + "\"");
    }
    return c;
}

void GComponent::ReportWrongType(std::string_view name, const GObject& child) const {
    engine::Log::Error("ui: " + Describe() + " child \"" + std::string(name) + "\" is a " +
                       ObjectTypeName(child.type()) + ", not the kind asked for");
}

GButton* GComponent::GetButton(std::string_view name) const {
    return GetChildAs<GButton>(name);
}
GTextField* GComponent::GetTextField(std::string_view name) const {
    return GetChildAs<GTextField>(name);
}
GProgressBar* GComponent::GetProgressBar(std::string_view name) const {
    return GetChildAs<GProgressBar>(name);
}
GLoader* GComponent::GetLoader(std::string_view name) const {
    return GetChildAs<GLoader>(name);
}
GImage* GComponent::GetImage(std::string_view name) const {
    return GetChildAs<GImage>(name);
}
GList* GComponent::GetList(std::string_view name) const {
    return GetChildAs<GList>(name);
}
GGraph* GComponent::GetGraph(std::string_view name) const {
    return GetChildAs<GGraph>(name);
}
GGroup* GComponent::GetGroup(std::string_view name) const {
    return GetChildAs<GGroup>(name);
}

namespace {
// Calls each with every part between dots or slashes and a flag for the last one, until it returns
// false. "a/b.c" gives a, b and c. An empty path or a trailing separator gives an empty part,
// since start may equal the path's length.
template <class F>
void SplitPath(std::string_view path, F&& each) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("./", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (!each(path.substr(start, end - start), end == path.size()))
            return;
        start = end + 1;
    }
}
}  // namespace

GObject* GComponent::FindChildByPath(std::string_view path) const {
    const GComponent* current = this;
    GObject* found = nullptr;
    SplitPath(path, [&](std::string_view part, bool last) {
        found = current ? current->FindChild(part) : nullptr;
        if (found == nullptr)
            return false;
        if (!last) {
            // A part before the last has to be a component to be searched further. If it is not,
            // found is cleared, so a path matched halfway does not return the object it stopped
            // at.
            current = found->asCom();
            if (current == nullptr)
                found = nullptr;
        }
        return current != nullptr;
    });
    return found;
}

GObject* GComponent::GetChildByPath(std::string_view path) const {
    GObject* found = FindChildByPath(path);
    if (found == nullptr) {
        engine::Log::Error("ui: " + Describe() + " has no child at path \"" + std::string(path) +
                           "\"");
    }
    return found;
}

// The text of a plain component is that of its child named "title", or empty when there is none.
std::string GComponent::text() const {
    const GObject* title = FindChild("title");
    return title ? title->text() : std::string();
}

void GComponent::text(const std::string& value) {
    if (GObject* title = FindChild("title"))
        title->text(value);
    // Runs even without a title child, as the gear belongs to this component.
    UpdateGear(GearType::Text);
}

std::string GComponent::icon() const {
    const GObject* icon = FindChild("icon");
    return icon ? icon->icon() : std::string();
}

void GComponent::icon(const std::string& value) {
    if (GObject* icon = FindChild("icon"))
        icon->icon(value);
    UpdateGear(GearType::Icon);
}

Controller* GComponent::AddController(std::unique_ptr<Controller> controller) {
    if (!controller)
        return nullptr;
    // The link back is what lets a change of page reach this component's children. The component
    // owns the controller, and the returned pointer stays valid while the list grows.
    controller->parent_ = this;
    controllers_.push_back(std::move(controller));
    return controllers_.back().get();
}

Controller* GComponent::FindController(std::string_view name) const {
    for (const auto& c : controllers_) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

Controller* GComponent::GetController(std::string_view name) const {
    Controller* c = FindController(name);
    if (c == nullptr) {
        engine::Log::Error("ui: " + Describe() + " has no controller \"" + std::string(name) +
                           "\"");
    }
    return c;
}

// The component itself is told first, then its direct children; this loop does not go deeper.
void GComponent::ApplyController(Controller* controller) {
    HandleControllerChanged(controller);
    for (auto& i : children_)
        i->HandleControllerChanged(controller);
}

Transition* GComponent::AddTransition(std::unique_ptr<Transition> transition) {
    if (!transition)
        return nullptr;
    transitions_.push_back(std::move(transition));
    return transitions_.back().get();
}

Transition* GComponent::FindTransition(std::string_view name) const {
    for (const auto& t : transitions_) {
        if (t->name() == name)
            return t.get();
    }
    return nullptr;
}

Transition* GComponent::GetTransition(std::string_view name) const {
    Transition* t = FindTransition(name);
    if (t == nullptr) {
        engine::Log::Error("ui: " + Describe() + " has no transition \"" + std::string(name) +
                           "\"");
    }
    return t;
}

// Only marks and notifies: the lists are left as they are, so the objects stay owned here until
// they are removed or the component is destroyed. If this component is already disposed, its whole
// subtree is skipped.
void GComponent::MarkDisposedDeep() {
    if (isDisposed())
        return;
    GObject::MarkDisposedDeep();
    for (auto& t : transitions_)
        t->HandleOwnerDisposed();
    for (auto& c : children_)
        c->MarkDisposedDeep();
}

}  // namespace ui
