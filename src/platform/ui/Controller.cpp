/*
 * Keeps a list of named pages with one selected, and pushes each change of page outwards.
 * Selecting by name is resolved to an index first, so selectedIndex(int) is the single place where
 * the selection changes. The new state is stored there before the parent component and its
 * children are told, and the changed handlers run last, so a handler sees both the new page and
 * its effects.
 */
#include "platform/ui/Controller.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/GComponent.h"

namespace ui {

Controller::Controller(std::string name) : name_(std::move(name)) {}

int Controller::AddPage(std::string name) {
    pages_.push_back(std::move(name));
    return static_cast<int>(pages_.size()) - 1;
}

const std::string& Controller::pageName(int index) const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string kEmpty;
    if (index < 0 || index >= pageCount())
        return kEmpty;
    return pages_[index];
}

int Controller::PageIndex(std::string_view name) const {
    for (int i = 0; i < pageCount(); ++i) {
        if (pages_[i] == name)
            return i;
    }
    return -1;
}

std::string Controller::Describe() const {
    return (parent_ ? parent_->Describe() : std::string("(no component)")) + " controller \"" +
           name_ + "\"";
}

void Controller::selectedIndex(int index) {
    if (index < 0 || index >= pageCount()) {
        engine::Log::Error("ui: " + Describe() + " has no page " + std::to_string(index) + " (" +
                           std::to_string(pageCount()) + " pages)");
        return;
    }
    // Page 0 counts as selected from the start, so choosing it first applies no gears and calls no
    // handlers.
    if (index == selected_)
        return;
    previous_ = selected_;
    selected_ = index;
    // Display gears show and hide objects without a setter of theirs.
    GObject::MarkDirty();
    if (parent_ != nullptr)
        parent_->ApplyController(this);
    if (handlers_.empty())
        return;
    // The copy shares the callbacks, so a handler may add or remove handlers, itself included,
    // without breaking this loop. One removed meanwhile still runs this time.
    auto snapshot = handlers_;
    for (auto& h : snapshot)
        (*h.second)(*this);
}

const std::string& Controller::selectedPage() const {
    return pageName(selected_);
}

void Controller::selectedPage(std::string_view name) {
    const int index = PageIndex(name);
    if (index < 0) {
        engine::Log::Error("ui: " + Describe() + " has no page \"" + std::string(name) + "\"");
        return;
    }
    selectedIndex(index);
}

int Controller::AddChangedHandler(ChangedHandler handler) {
    const int handle = nextHandle_++;
    handlers_.emplace_back(handle, std::make_shared<ChangedHandler>(std::move(handler)));
    return handle;
}

void Controller::RemoveChangedHandler(int handle) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const auto& h) { return h.first == handle; }),
                    handlers_.end());
}

}  // namespace ui
