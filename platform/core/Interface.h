// A small interface scheme for the places where interface identity, method order or
// reference counting is itself the behaviour: interfaces carry a fixed GUID, are asked for
// by that GUID and are either counted (value objects) or not (components, whose lifetime
// belongs to their owner).
#pragma once

#include <QObject>
#include <QUuid>

#include <atomic>
#include <utility>

// The root of every interface. Methods are declared in a fixed order in each interface;
// implementations keep that order.
class IInterface
{
public:
    static QUuid iid() { return QUuid(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46); }

    // On success `obj` is the object's part for `iid`, with one reference added.
    virtual bool QueryInterface(const QUuid &iid, IInterface *&obj) = 0;
    virtual int AddRef() = 0;
    virtual int Release() = 0;

protected:
    virtual ~IInterface() = default;
};

// Declares the fixed GUID of an interface inside its class body.
#define QN_INTERFACE_ID(text)                                                                                          \
public:                                                                                                                \
    static QUuid iid()                                                                                                 \
    {                                                                                                                  \
        static const QUuid id(QStringLiteral(text));                                                                   \
        return id;                                                                                                     \
    }

// A counted reference to an interface: adds a reference when it takes one and drops it
// when it lets go, like any interface variable.
template <class T> class IPtr
{
public:
    IPtr() = default;
    IPtr(std::nullptr_t) {}
    IPtr(T *p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    IPtr(const IPtr &other) : IPtr(other.m_p) {}
    IPtr(IPtr &&other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    IPtr(const IPtr<U> &other) : IPtr(static_cast<T *>(other.get()))
    {
    }
    ~IPtr() { reset(); }

    IPtr &operator=(const IPtr &other)
    {
        IPtr copy(other);
        std::swap(m_p, copy.m_p);
        return *this;
    }
    IPtr &operator=(IPtr &&other) noexcept
    {
        IPtr moved(std::move(other));
        std::swap(m_p, moved.m_p);
        return *this;
    }
    IPtr &operator=(std::nullptr_t)
    {
        reset();
        return *this;
    }

    // Takes over a reference that was already added (as QueryInterface hands one out).
    static IPtr adopt(T *p)
    {
        IPtr result;
        result.m_p = p;
        return result;
    }

    void reset()
    {
        if (T *p = std::exchange(m_p, nullptr))
            p->Release();
    }

    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    T &operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const IPtr &other) const { return m_p == other.m_p; }

private:
    T *m_p = nullptr;
};

// Asks `obj` for `iid`; true when it answers. The answer is released again at once.
inline bool Supports(IInterface *obj, const QUuid &iid)
{
    IInterface *answer = nullptr;
    if (!obj || !obj->QueryInterface(iid, answer))
        return false;
    if (answer)
        answer->Release();
    return true;
}

// Asks `obj` for interface T by its GUID. The answer is checked against T: when the object
// answers the GUID with another interface (two interfaces may share one GUID), the result is
// empty rather than a reference of the wrong kind.
template <class T> IPtr<T> Supports(IInterface *obj)
{
    IInterface *answer = nullptr;
    if (!obj || !obj->QueryInterface(T::iid(), answer) || !answer)
        return {};
    if (T *typed = dynamic_cast<T *>(answer))
        return IPtr<T>::adopt(typed);
    answer->Release();
    return {};
}

template <class T> IPtr<T> Supports(const IPtr<IInterface> &obj)
{
    return Supports<T>(obj.get());
}

// Objects (mostly QObjects) that answer interfaces without being kept alive by them
// derive from this once; `answerInterface` is the single place that decides what they offer,
// also by handing out another object's implementation (delegation).
class InterfaceAnswerer
{
public:
    virtual ~InterfaceAnswerer() = default;
    virtual bool answerInterface(const QUuid &iid, IInterface *&obj) = 0;
};

// The three IInterface methods of a component: queries go to `answerInterface`, counting
// does nothing, so interface references never decide the component's lifetime.
#define QN_COMPONENT_IINTERFACE                                                                                        \
public:                                                                                                                \
    bool QueryInterface(const QUuid &iid, IInterface *&obj) override                                                   \
    {                                                                                                                  \
        return answerInterface(iid, obj);                                                                              \
    }                                                                                                                  \
    int AddRef() override                                                                                              \
    {                                                                                                                  \
        return -1;                                                                                                     \
    }                                                                                                                  \
    int Release() override                                                                                             \
    {                                                                                                                  \
        return -1;                                                                                                     \
    }

// Hands out `part` as the answer (helper for answerInterface implementations).
inline bool answerWith(IInterface *part, IInterface *&obj)
{
    obj = part;
    if (part)
        part->AddRef();
    return part != nullptr;
}

// Asks a QObject for interface T; empty when the object answers no interfaces or not T.
template <class T> IPtr<T> QueryObject(const QObject *object)
{
    auto *answerer = dynamic_cast<InterfaceAnswerer *>(const_cast<QObject *>(object));
    if (!answerer)
        return {};
    IInterface *answer = nullptr;
    if (!answerer->answerInterface(T::iid(), answer) || !answer)
        return {};
    if (T *typed = dynamic_cast<T *>(answer))
        return IPtr<T>::adopt(typed);
    answer->Release();
    return {};
}

// Base for reference-counted value objects implementing `Interfaces...`. The count changes
// atomically; the object deletes itself when the last reference is dropped. A new object
// starts at 0 and lives on its first reference.
template <class... Interfaces> class RefCountedObject : public Interfaces...
{
public:
    int AddRef() override { return ++m_refCount; }
    int Release() override
    {
        const int count = --m_refCount;
        if (count == 0)
            delete this;
        return count;
    }
    int refCount() const { return m_refCount.load(); }

protected:
    RefCountedObject() = default;
    ~RefCountedObject() override = default;

private:
    std::atomic<int> m_refCount{0};
};
