#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/TableBase.h"

// A table loaded on first use and kept for the process, with lookup by row key. A failed load
// leaves no rows, so the next access tries (and logs) again.
class TableBaseManager {
  public:
    virtual ~TableBaseManager() = default;

    virtual bool Open() const { return false; }
    virtual std::string GetTableName() const = 0;
    virtual TableRowType GetTableType() const = 0;

    // The rows, or nullptr when the table may not be loaded or failed to load.
    virtual const TableRows* _GetData();
    virtual void SetDataMap();
    // The row with that key, or nullptr.
    virtual TableBase* _GetSingleData(int key);

  protected:
    std::optional<TableRows> array;
    std::unordered_map<int, std::size_t> mKeyItemMap;
};

// The shared shape of the concrete managers: a lazily created singleton and typed views of its
// rows.
template <class Manager, class Row>
class TableManagerOf : public TableBaseManager {
  public:
    static Manager& instance() {
        if (!mInstance) {
            mInstance = std::make_unique<Manager>();
        }
        return *mInstance;
    }
    // Drops the loaded table, so the next lookup reads it again.
    static void ResetInstance() { mInstance.reset(); }

    static std::vector<Row*> GetDatas() {
        std::vector<Row*> rows;
        if (const TableRows* data = instance()._GetData()) {
            rows.reserve(data->size());
            for (const auto& row : *data) {
                rows.push_back(static_cast<Row*>(row.get()));
            }
        }
        return rows;
    }

    static Row* GetSingleData(int key) { return static_cast<Row*>(instance()._GetSingleData(key)); }

    bool Open() const override { return true; }

  private:
    static inline std::unique_ptr<Manager> mInstance;
};
