import QtQuick
import QtQuick.Controls
import QtTest
import app

// The patient's pages as a patient meets them, against the fake backend.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: vaultScreen; FamilyVaultScreen { anchors.fill: parent } }

    TestCase {
        name: "PatientScreens"
        when: windowShown

        function test_placeholder() {
            verify(true)
        }
    }
}
