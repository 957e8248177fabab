import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../.."

// What a user sees on the essential formularies screen against the fake
// backend (AccountTestBackend): the built-in lists and the search. The UI is
// Arabic.
Item {
    id: root
    width: 1280
    height: 900

    Component { id: catalogComponent; FormulariesCatalogScreen { anchors.fill: parent } }

    TypedTextAlignment {
        anchors.fill: parent
        rows: [
            { tag: "formulary search", component: catalogComponent, field: "searchField" }
        ]
    }

    TestCase {
        name: "FormulariesCatalogScreen"
        when: windowShown

        function test_fallbackListsAndSearch() {
            const page = createTemporaryObject(catalogComponent, root)
            tryCompare(EssentialFormulary, "isLoading", false)
            const medications = findChild(page, "medicationsPage")
            compare(medications.items.length, 3)
            compare(page.title(medications.items[0]), "Amoxicillin + Clavulanic Acid (Augmentin)")
            compare(medications.items[0].subtitle, "Tablet • 1g")
            const diagnoses = findChild(page, "diagnosesPage")
            compare(page.title(diagnoses.items[0]), "التهاب عصب غير ردود مع أعراض حادة")
            compare(diagnoses.items[2].subtitle, "ICD-10: K05.31")

            const search = findChild(page, "searchField")
            const clear = findChild(page, "clearButton")
            verify(!clear.visible)
            search.text = "k05"
            verify(clear.visible)
            compare(diagnoses.items.length, 1)
            compare(medications.items.length, 0)
            verify(findChild(medications, "noResults").visible)
            compare(findChild(medications, "noResults").text, "لا توجد نتائج مطابقة")
            mouseClick(clear)
            compare(search.text, "")
            verify(!clear.visible)
            compare(diagnoses.items.length, 3)
        }
    }
}
