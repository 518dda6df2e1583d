#pragma once
#include <memory>

namespace kz {

// How the Editor holds the record of a module that sits above its own layer: this header only
// names the record's type, and the record is made on first use by code that sees its definition
// (the module's own folder). The shared_ptr keeps the deleter it was made with, so the Editor's
// own files never need that definition; the record itself stays a plain value.
template <class T>
class ModuleSlot {
    mutable std::shared_ptr<T> record_;

    T& made() const {
        if (!record_) record_ = std::make_shared<T>();
        return *record_;
    }

public:
    T* operator->() { return &made(); }
    const T* operator->() const { return &made(); }
    T& operator*() { return made(); }
    const T& operator*() const { return made(); }
};

} // namespace kz
