// Slots that keep their errors to themselves. Qt's signal and event dispatch is not written for
// exceptions passing through it, so every slot, lambda or queued call of ours that Qt calls is
// wrapped here: an error it raises stops at the wrapper and goes to the default exception
// handler, which shows it (a silent abort shows nothing). The wrapper has the parameter list of
// what it wraps, so `connect` passes the signal's arguments as it would to the bare slot.
//
//   connect(button, &QPushButton::clicked, this, qn::guarded(this, &Form::ButtonClick));
//   connect(timer, &QTimer::timeout, this, qn::guarded([this] { tick(); }));
//   qn::invokeGuarded(this, [this] { showDialog(); });   // queued, from the event loop
#pragma once

#include "DefaultExceptionHandler.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace qn {

namespace detail {

template <typename F, typename... A> void callGuarded(F &f, A &&...args)
{
    try {
        std::invoke(f, std::forward<A>(args)...);
    } catch (...) {
        HandleException();
    }
}

// The parameter list of a member function (a call operator, a slot): the wrapper takes the same.
template <typename Method> struct Parameters;

#define QN_PARAMETERS(qualifiers)                                                                                      \
    template <typename C, typename R, typename... A> struct Parameters<R (C::*)(A...) qualifiers>                      \
    {                                                                                                                  \
        using Class = C;                                                                                               \
        template <typename F> static auto wrap(F &&f)                                                                  \
        {                                                                                                              \
            return [f = std::forward<F>(f)](A... args) mutable { callGuarded(f, std::forward<A>(args)...); };          \
        }                                                                                                              \
    };
QN_PARAMETERS()
QN_PARAMETERS(const)
QN_PARAMETERS(noexcept)
QN_PARAMETERS(const noexcept)
#undef QN_PARAMETERS

} // namespace detail

// A callable (a lambda, a function object with one call operator) that catches what it raises.
template <typename F> auto guarded(F &&f)
{
    using Functor = std::decay_t<F>;
    return detail::Parameters<decltype(&Functor::operator())>::wrap(std::forward<F>(f));
}

// A member function of `object`, called through a wrapper that catches what it raises.
template <typename Object, typename Method>
requires std::is_member_function_pointer_v<Method>
auto guarded(Object *object, Method method)
{
    static_assert(std::is_base_of_v<typename detail::Parameters<Method>::Class, Object>);
    return detail::Parameters<Method>::wrap(std::bind_front(method, object));
}

// Runs `f` from the event loop once control is back there, as long as `context` lives; what it
// raises goes to the default exception handler.
template <typename F> void invokeGuarded(QObject *context, F &&f)
{
    QMetaObject::invokeMethod(context, guarded(std::forward<F>(f)), Qt::QueuedConnection);
}

} // namespace qn
