import QtQuick
import QtQuick.Layouts
import app

// The ledger's four totals: one row of four from 900 px of width, else a
// two-column grid whose cells are 2.1 times as wide as high, but never
// taller than the cards of the one row: on a low window the ledger below
// them stays in sight. A `compact` summary (a low window) is one row of
// four low cards with a smaller figure, whatever the width.
Item {
    id: cards
    property double totalEarned
    property double totalSettled
    property double unsettledBalance
    property double clinicTotalShare
    property bool compact: false
    readonly property bool oneRow: compact || width >= 900
    readonly property int columns: oneRow ? 4 : 2
    readonly property real gap: 12
    readonly property real cellWidth: (width - gap * (columns - 1)) / columns
    readonly property real cellHeight: compact ? 64 : oneRow ? 104 : Math.min(104, cellWidth / 2.1)
    implicitHeight: oneRow ? cellHeight : cellHeight * 2 + gap

    readonly property var entries: [
        { key: "earned", title: AppLocale.isArabic ? "إجمالي مستحقات الأطباء" : "Total Doctor Earned",
          amount: totalEarned, icon: "payments", tone: AppTheme.primary },
        { key: "settled", title: AppLocale.isArabic ? "المبالغ المصروفة (المصفاة)" : "Settled Payouts",
          amount: totalSettled, icon: "check_circle", tone: AppTheme.success },
        { key: "pending", title: AppLocale.isArabic ? "الرصيد المعلق (جاهز للصرف)" : "Pending Balance",
          amount: unsettledBalance, icon: "hourglass_empty", tone: AppTheme.warningDeep },
        { key: "clinic", title: AppLocale.isArabic ? "إجمالي إيراد المركز المتبقي" : "Clinic Total Cut",
          amount: clinicTotalShare, icon: "account_balance", tone: AppTheme.accentViolet }
    ]

    Grid {
        id: grid
        objectName: "summaryGrid"
        columns: cards.columns
        spacing: cards.gap
        Repeater {
            model: cards.entries
            Rectangle {
                objectName: "summaryCard_" + modelData.key
                width: cards.cellWidth
                height: cards.cellHeight
                radius: 14
                color: AppTheme.surface
                border.color: AppTheme.border
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.title + ": " + Money.grouped(modelData.amount)
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: cards.compact ? 10 : 14
                    spacing: cards.compact ? 2 : 6
                    RowLayout {
                        Layout.fillWidth: true
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.title
                            textStyle: AppTheme.labelMedium
                            font.weight: Font.Bold
                            color: AppTheme.mutedText
                            // A compact card holds one line of title: a long
                            // one shrinks a little, then elides.
                            wrapMode: cards.compact ? Text.NoWrap : Text.Wrap
                            fontSizeMode: cards.compact ? Text.HorizontalFit : Text.FixedSize
                            minimumPointSize: 8
                            elide: Text.ElideRight
                        }
                        MaterialIcon {
                            name: modelData.icon
                            color: modelData.tone
                            size: cards.compact ? 18 : 22
                        }
                    }
                    Item { Layout.fillHeight: true }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "summaryAmount"
                        Layout.fillWidth: true
                        text: Money.grouped(modelData.amount)
                        font.family: "monospace"
                        font.pointSize: AppTheme.pointSize(cards.compact ? 13 : 17)
                        font.weight: Font.Black
                        color: modelData.tone
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: 8
                    }
                }
            }
        }
    }
}
