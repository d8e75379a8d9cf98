#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class GComponent;

// A named state switch of a component: a list of pages, one of them selected. Selecting a page
// applies the gears of the component's children that are bound to this controller.
class Controller {
  public:
    using ChangedHandler = std::function<void(Controller&)>;

    explicit Controller(std::string name);

    const std::string& name() const { return name_; }
    GComponent* parent() const { return parent_; }

    int AddPage(std::string name = {});
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& pageName(int index) const;
    // -1 when there is no page of that name.
    int PageIndex(std::string_view name) const;
    bool HasPage(std::string_view name) const { return PageIndex(name) >= 0; }

    int selectedIndex() const { return selected_; }
    // An index outside the pages logs an error and changes nothing.
    void selectedIndex(int index);
    const std::string& selectedPage() const;
    void selectedPage(std::string_view name);
    int previousIndex() const { return previous_; }

    // Handlers run after the gears have been applied.
    int AddChangedHandler(ChangedHandler handler);
    // Lets holders of a pointer to this controller find out that it is gone.
    std::weak_ptr<void> token() const { return token_; }
    void RemoveChangedHandler(int handle);

  private:
    friend class GComponent;
    std::string Describe() const;

    std::string name_;
    GComponent* parent_ = nullptr;
    std::vector<std::string> pages_;
    int selected_ = 0;
    int previous_ = -1;
    std::vector<std::pair<int, std::shared_ptr<ChangedHandler>>> handlers_;
    int nextHandle_ = 1;
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

}  // namespace ui
