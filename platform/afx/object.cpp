/*
 * Implements run-time class records and the type checks built on them. Static AFX_CLASSINIT
 * objects add their records to one registry during start-up, which FromName searches by name.
 * IsKindOf and AfxDynamicDownCast instead follow base pointers from the object's own record, so
 * they do not need the registry.
 */
#include "platform/afx/object.h"

#include <cstring>
#include <vector>

#include "platform/afx/exceptions.h"

namespace {
std::vector<const CRuntimeClass*>& ClassRegistry() {
    // A function-local static is built on first use, so registrations from other source files work
    // whatever order their static objects initialise in.
    static std::vector<const CRuntimeClass*> registry;
    return registry;
}
}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};
static const AFX_CLASSINIT afxInit_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* cls) { ClassRegistry().push_back(cls); }

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
        // Compares record addresses, not names; a class counts as derived from itself.
        if (c == base) {
            return true;
        }
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (className == nullptr) {
        return nullptr;
    }
    for (const CRuntimeClass* c : ClassRegistry()) {
        if (std::strcmp(c->m_lpszClassName, className) == 0) {
            return c;
        }
    }
    return nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
    return cls != nullptr && GetRuntimeClass()->IsDerivedFrom(cls);
}

void CObject::Serialize(CArchive&) {}

CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object) {
    return object != nullptr && object->IsKindOf(cls) ? object : nullptr;
}

namespace afx::detail {
void ThrowMemoryException() { AfxThrowMemoryException(); }
}  // namespace afx::detail
