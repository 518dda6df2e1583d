#pragma once
#include <memory>
#include <new>
#include <utility>

namespace kz {

// An allocator whose vectors leave new elements of a plain type unset on resize (default
// initialisation instead of zeroing): for lists of hundreds of megabytes that a pass fills
// whole side by side right after, where zeroing them first would touch every page on one
// thread. Copies and explicit values construct as usual.
template <class T, class Base = std::allocator<T>> struct DefaultInitAllocator : Base {
    using Traits = std::allocator_traits<Base>;
    template <class U> struct rebind {
        using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
    };
    using Base::Base;
    DefaultInitAllocator() = default;
    template <class U, class B> DefaultInitAllocator(const DefaultInitAllocator<U, B>& other) noexcept : Base(other) {}

    template <class U> void construct(U* place) noexcept(noexcept(::new (static_cast<void*>(place)) U)) {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args> void construct(U* place, Args&&... args) {
        Traits::construct(static_cast<Base&>(*this), place, std::forward<Args>(args)...);
    }
};

} // namespace kz
