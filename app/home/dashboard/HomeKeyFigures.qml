import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The day's four key figures: one row of equal tiles when wide, two columns
// when medium, a row that scrolls sideways when narrow.
Item {
    id: figures
    property string widthClass: "wide"
    property var kpis

    readonly property var tiles: [
        { label: AppLocale.isArabic ? "إجمالي مرضى اليوم" : "Total Encounters",
          caption: AppLocale.isArabic ? "مسجلون بجدول العيادة" : "Booked on Schedule",
          value: String(kpis ? kpis.totalForDay : 0), icon: "people_alt", tone: AppTheme.primary },
        { label: AppLocale.isArabic ? "في الانتظار والكرسي" : "Queue / Chair",
          caption: AppLocale.isArabic ? "جاهزون للمعاينة الفورية" : "Active Clinical Queue",
          value: String(kpis ? kpis.pendingCount : 0), icon: "chair", tone: AppTheme.warning },
        { label: AppLocale.isArabic ? "الجلسات المكتملة" : "Completed",
          caption: AppLocale.isArabic ? "انتهت معالجتهم وأرشفت" : "Closed Encounters",
          value: String(kpis ? kpis.completedCount : 0), icon: "check_circle", tone: String(Brand.accentColor) },
        { label: AppLocale.isArabic ? "إيرادات الجلسات (YER)" : "Today's Revenue",
          caption: AppLocale.isArabic ? "المتحصلات النقدية والفوترة" : "Collected Fees",
          value: HomeLinks.formatRevenue(kpis ? kpis.totalRevenue : 0), icon: "account_balance_wallet", tone: AppTheme.accentVioletLight }
    ]

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Component {
        id: gridTiles
        GridLayout {
            columns: figures.widthClass === "wide" ? 4 : 2
            columnSpacing: 14
            rowSpacing: 14
            Repeater {
                model: figures.tiles
                HomeFigureTile {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    label: modelData.label
                    caption: modelData.caption
                    value: modelData.value
                    iconName: modelData.icon
                    tone: modelData.tone
                }
            }
        }
    }

    Component {
        id: scrollingTiles
        ListView {
            // A horizontal list follows the layout direction: the first tile
            // sits at the start side.
            implicitHeight: 164
            orientation: ListView.Horizontal
            spacing: 12
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: figures.tiles
            delegate: HomeFigureTile {
                width: 210
                height: 160
                label: modelData.label
                caption: modelData.caption
                value: modelData.value
                iconName: modelData.icon
                tone: modelData.tone
            }
        }
    }

    Loader {
        id: loader
        width: figures.width
        sourceComponent: figures.widthClass === "narrow" ? scrollingTiles : gridTiles
    }
}
