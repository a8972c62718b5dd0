// Run-time classes: records, dynamic creation, IsKindOf and the checked downcast.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/afx/afx.h"

namespace {

// Counts runs of the CShape constructor, which also runs as part of each derived object. A test
// that reads it sets it to 0 first.
int constructed = 0;

class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
public:
    CShape() { ++constructed; }
    int sides = 0;
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    CSquare() { sides = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CCircle : public CShape {
    // Declares a record without a creation function, for the tests of classes that can be
    // identified but not created by name or record.
    DECLARE_DYNAMIC(CCircle)
};
IMPLEMENT_DYNAMIC(CCircle, CShape)

class CStored : public CObject {
    DECLARE_DYNCREATE(CStored)
};
IMPLEMENT_SERIAL(CStored, CObject, 3)

TEST(AfxRuntimeClass, RecordCarriesNameBaseSchemaAndSize) {
    const CRuntimeClass* square = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ(square->m_lpszClassName, "CSquare");
    EXPECT_EQ(square->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    // 0xFFFF is the schema of a class that was not implemented with IMPLEMENT_SERIAL; CStored has
    // the 3 given to that macro.
    EXPECT_EQ(square->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CStored)->m_wSchema, 3u);
    EXPECT_EQ(square->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
}

TEST(AfxRuntimeClass, DynamicCreationMakesAnObjectOfTheClass) {
    constructed = 0;
    // CreateObject returns a new object that the caller owns, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CSquare)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    // The count is 1 because CShape's constructor ran once as the base part of the CSquare; sides
    // = 4 below shows that the derived constructor ran after it.
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(static_cast<CSquare*>(made.get())->sides, 4);
}

TEST(AfxRuntimeClass, ClassWithoutCreationFunctionMakesNothing) {
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_pfnCreateObject, nullptr);
    // A null result is the only sign that the class cannot be created, so callers have to check
    // for it.
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->CreateObject(), nullptr);
}

TEST(AfxRuntimeClass, FromNameFindsImplementedClasses) {
    EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(CRuntimeClass::FromName("CWnd"), RUNTIME_CLASS(CWnd));
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    // A null name is answered like an unknown one, with null.
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(AfxRuntimeClass, IsKindOfFollowsTheBaseChainOnly) {
    CSquare square;
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
    // CCircle shares the base CShape but is not on CSquare's own chain of bases, so the answer is
    // no.
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(square.IsKindOf(nullptr));
    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CSquare)));
}

TEST(AfxRuntimeClass, CheckedDowncastRefusesAnotherClass) {
    CSquare square;
    CCircle circle;
    CObject* asSquare = &square;
    CObject* asCircle = &circle;
    EXPECT_EQ(AfxDynamicDownCast<CSquare>(asSquare), &square);
    EXPECT_EQ(AfxDynamicDownCast<CShape>(asSquare), static_cast<CShape*>(&square));
    EXPECT_EQ(AfxDynamicDownCast<CSquare>(asCircle), nullptr);
    // This form takes the class as a run-time record, so its result is a plain CObject pointer:
    // null for a class that does not fit, the same object when it does.
    EXPECT_EQ(AfxDynamicDownCast(RUNTIME_CLASS(CSquare), asCircle), nullptr);
    EXPECT_EQ(AfxDynamicDownCast(RUNTIME_CLASS(CShape), asCircle), asCircle);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CSquare, asCircle), nullptr);
    EXPECT_EQ(AfxDynamicDownCast<CSquare>(nullptr), nullptr);
}

TEST(AfxRuntimeClass, FrameworkClassesHaveTheirRecords) {
    EXPECT_EQ(RUNTIME_CLASS(CWnd)->m_pBaseClass, RUNTIME_CLASS(CCmdTarget));
    EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_TRUE(RUNTIME_CLASS(CFont)->IsDerivedFrom(RUNTIME_CLASS(CGdiObject)));
    EXPECT_TRUE(RUNTIME_CLASS(CPaintDC)->IsDerivedFrom(RUNTIME_CLASS(CDC)));
    EXPECT_TRUE(RUNTIME_CLASS(CFileException)->IsDerivedFrom(RUNTIME_CLASS(CException)));
    // CWnd can be created from its record. No window is made, so this works without a desktop.
    std::unique_ptr<CObject> wnd(RUNTIME_CLASS(CWnd)->CreateObject());
    EXPECT_NE(AfxDynamicDownCast<CWnd>(wnd.get()), nullptr);
}

TEST(AfxExceptions, ThrownByValueAndCaughtAsFrameworkAndStandardExceptions) {
    try {
        AfxThrowResourceException();
        FAIL() << "nothing thrown";
    } catch (CException& e) {
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CResourceException)));
        EXPECT_FALSE(e.IsKindOf(RUNTIME_CLASS(CMemoryException)));
        char text[128];
        EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
        EXPECT_GT(std::strlen(text), 0u);
    }
    // Framework exceptions also derive from std::exception, so code that knows only the standard
    // type can catch them.
    EXPECT_THROW(AfxThrowMemoryException(), std::exception);
}

TEST(AfxExceptions, AllocatorTurnsAllocationFailureIntoMemoryException) {
    struct Huge {
        // Throwing bad_alloc from the constructor imitates a failed allocation without using up
        // memory; AfxMakeUnique must turn it into a CMemoryException.
        Huge() { throw std::bad_alloc(); }
    };
    EXPECT_THROW(AfxMakeUnique<Huge>(), CMemoryException);
    auto fine = AfxMakeUnique<CSquare>();
    EXPECT_EQ(fine->sides, 4);
}

}  // namespace
