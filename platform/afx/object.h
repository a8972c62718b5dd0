// CObject and run-time classes. A class that declares DECLARE_DYNAMIC (or DECLARE_DYNCREATE,
// which adds a creation function) in its body and IMPLEMENT_DYNAMIC (IMPLEMENT_DYNCREATE) in
// one source file gets a CRuntimeClass record: its name, its base class's record, its schema
// number and, for dynamically creatable classes, a function that makes a default-constructed
// object. IsKindOf and AfxDynamicDownCast compare records along the base-class chain.
#pragma once

#include <new>

#include "platform/win/types.h"

class CObject;
class CArchive;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                      // 0xFFFF for classes that are never serialised
    CObject* (*m_pfnCreateObject)();     // null unless the class is dynamically creatable
    const CRuntimeClass* m_pBaseClass;   // null only for CObject

    // A new default-constructed object that the caller owns (delete it), or null when the
    // class is not dynamically creatable. Allocation failure raises CMemoryException.
    CObject* CreateObject() const;
    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The record of an implemented class by its name, or null.
    static const CRuntimeClass* FromName(LPCSTR className);
};

// Puts a class record in the list that CRuntimeClass::FromName searches; IMPLEMENT_* macros
// make one of these per class.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* cls);
};

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // True when the object's class is `cls` or derives from it; false for a null `cls`.
    bool IsKindOf(const CRuntimeClass* cls) const;
    // Loads or stores the object's state; CObject has none.
    virtual void Serialize(CArchive& ar);

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name)                                              \
public:                                                                          \
    static const CRuntimeClass class##class_name;                                \
    static const CRuntimeClass* GetThisClass() { return &class##class_name; }     \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)               \
    const CRuntimeClass class_name::class##class_name = {#class_name,                         \
                                                         static_cast<int>(sizeof(class_name)), \
                                                         schema, create,                      \
                                                         &base_class_name::class##base_class_name}; \
    static const AFX_CLASSINIT afxInit_##class_name(RUNTIME_CLASS(class_name));               \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The creation function of a dynamically creatable class, with the framework's allocator
// failure (CMemoryException) in place of std::bad_alloc.
#define AFX_IMPLEMENT_CREATEOBJECT(class_name)            \
    CObject* class_name::CreateObject() {                  \
        try {                                              \
            return new class_name;                         \
        } catch (const std::bad_alloc&) {                  \
            ::afx::detail::ThrowMemoryException();         \
        }                                                  \
    }

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    AFX_IMPLEMENT_CREATEOBJECT(class_name)                \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
    AFX_IMPLEMENT_CREATEOBJECT(class_name)                     \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

// `object` as a T when it is of class `cls` (T's record) or one derived from it, else null.
// Null in, null out.
CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object);
// The typed form: AfxDynamicDownCast<CCorvaneBase>(window).
template <class T>
T* AfxDynamicDownCast(CObject* object) {
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(T)) ? static_cast<T*>(object)
                                                                   : nullptr;
}
// The classic macro form: DYNAMIC_DOWNCAST(CCorvaneBase, window).
#define DYNAMIC_DOWNCAST(class_name, object) (::AfxDynamicDownCast<class_name>(object))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

namespace afx::detail {
// Raises CMemoryException (the creation functions use it for a failed allocation).
[[noreturn]] void ThrowMemoryException();
}  // namespace afx::detail
