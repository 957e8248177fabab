/*
 * Defines the procedure pathway forms, turns a form into rows for QML, and turns the user's
 * entries into a JSON body with field errors. The forms are built once, on first use, and then
 * only read. Control keys tie the steps together: QML returns its entries under them, and a
 * payload field fed by a control finds it by that same key. Renaming a key therefore means
 * changing the control and the payload field together, and it also changes the body that is sent.
 */
#include "pathway_sheets.h"

#include <variant>

#include "core/app_scope.h"
#include "data/typed_number.h"
#include "ui/ui_helpers.h"

namespace {
using Kind = PathwayControl::Kind;
using Source = PathwayField::Source;

// Labels and values are decoded as UTF-8 because they may hold Arabic, while keys are plain ASCII.
// The 0 and the empty list fill the default index and the options, which only a list uses.
// `paired` asks for a half-width place beside another paired control.
PathwayControl text(const char *key, const char *label, const char *value, bool paired = false)
{
    return {QString::fromLatin1(key), QString::fromUtf8(label), Kind::text, QString::fromUtf8(value), 0, {}, paired};
}

// The default stays text, so "2.0" is shown as written. It is checked as a number only when the
// payload is built.
PathwayControl number(const char *key, const char *label, const char *value, bool paired = false)
{
    return {QString::fromLatin1(key), QString::fromUtf8(label), Kind::number, QString::fromUtf8(value), 0, {}, paired};
}

// A list of texts, each labelled as given.
PathwayControl list(const char *key, const char *label,
                    std::initializer_list<std::pair<const char *, const char *>> entries, const char *chosen,
                    bool paired = false)
{
    PathwayControl control{QString::fromLatin1(key), QString::fromUtf8(label), Kind::list, {}, 0, {}, paired};
    for (const auto &[value, caption] : entries) {
        // string_view compares the characters, where two plain pointers would compare addresses.
        // The size is taken before the option is added, so it is that option's index: "Stage_II",
        // second in its list, gives 1. A `chosen` that matches no entry leaves the first option as
        // the default.
        if (std::string_view(value) == chosen)
            control.defaultIndex = int(control.options.size());
        // The value goes into the payload; the caption is what the user sees.
        control.options.push_back({Json(value), QString::fromUtf8(caption)});
    }
    return control;
}

// A list of whole numbers, each labelled with its count of the noun whose
// Arabic forms are `forms` (arabicCount).
PathwayControl counts(const char *key, const char *label, std::initializer_list<int> entries, int chosen,
                      const QStringList &forms, bool paired = false)
{
    PathwayControl control{QString::fromLatin1(key), QString::fromUtf8(label), Kind::list, {}, 0, {}, paired};
    for (const int value : entries) {
        // `chosen` is a value, not an index: 4 among 2, 3, 4, 6 gives index 2. The options keep
        // whole JSON numbers, unlike a number control, whose entry is sent as text.
        if (value == chosen)
            control.defaultIndex = int(control.options.size());
        control.options.push_back({Json(value), arabicCount(value, forms)});
    }
    return control;
}

// The key names both the body field and the control that feeds it. A control with that key must
// exist in the same sheet, because buildPathwayPayload uses the lookup's result without testing
// it.
PathwayField fromControl(const char *key)
{
    return {QString::fromLatin1(key), Source::control, {}};
}
// Sends the tooth as a JSON number, 16; toothText sends the same tooth as the string "16". Which
// of the two a sheet uses is part of its payload's format.
PathwayField toothInteger(const char *key)
{
    return {QString::fromLatin1(key), Source::toothInteger, {}};
}
PathwayField toothText(const char *key)
{
    return {QString::fromLatin1(key), Source::toothText, {}};
}
// A constant that goes into the body without appearing on the form.
PathwayField fixed(const char *key, Json value)
{
    return {QString::fromLatin1(key), Source::fixed, std::move(value)};
}

// Each entry gives the category, title, whether it is bound to a tooth, accent colour, icon,
// controls in screen order and payload fields. The title of a tooth-bound sheet must end in a
// space, because definition appends the tooth number directly to it.
std::vector<PathwaySheetDefinition> buildSheets()
{
    std::vector<PathwaySheetDefinition> sheets;
    sheets.push_back({"restorative",
                      QStringLiteral("الحشوات التجميلية والترميم - السن "),
                      true,
                      "#0284C7",
                      "format_paint",
                      {text("surfaces_involved", "الأسطح المعالجة (MODBL) *", "MOD"),
                       text("composite_shade_brand", "نوع وماركة الكومبوزيت والشيد", "Filtek Z350 Body A2"),
                       number("fee_yer", "رسوم الحشوة (YER)", "12000")},
                      {toothInteger("tooth_number_fdi"), fromControl("surfaces_involved"),
                       fromControl("composite_shade_brand"), fromControl("fee_yer")}});
    // The diagnosis and the canal count share the first row. The canal count defaults to 3, at
    // index 2, and is sent as a number. The periapical diagnosis and the completed flag are fixed,
    // so the user never sees them.
    sheets.push_back({"rct",
                      QStringLiteral("علاج وحشو العصب والجذور (RCT) - السن "),
                      true,
                      "#9C27B0",
                      "bolt",
                      {list("pulp_diagnosis", "تشخيص اللب (Pulp)",
                            {{"symptomatic_irreversible", "Irreversible Pulpitis"},
                             {"pulpal_necrosis", "Pulpal Necrosis"},
                             {"previously_treated", "Retreatment"}},
                            "symptomatic_irreversible", true),
                       counts("canals_count", "عدد القنوات", {1, 2, 3, 4, 5}, 3,
                              {u"قناة واحدة"_qs, u"قناتان"_qs, u"قنوات"_qs, u"قناة"_qs, u"قناة"_qs}, true),
                       list("obturation_technique", "تقنية الحشو القمعي (Obturation)",
                            {{"warm_vertical", "Warm Vertical Continuous Wave"},
                             {"single_cone_bioceramic", "Single Cone Bioceramic Hydraulic"}},
                            "warm_vertical"),
                       number("fee_yer", "رسوم المعالجة (YER)", "35000")},
                      {toothInteger("tooth_number_fdi"), fromControl("pulp_diagnosis"),
                       fixed("periapical_diagnosis", "symptomatic_periodontitis"), fromControl("canals_count"),
                       fromControl("obturation_technique"), fixed("is_completed", true), fromControl("fee_yer")}});
    // The tooth goes under `tooth_site_fdi` here, not under `tooth_number_fdi` as in the
    // restorative, root canal and oral surgery sheets.
    sheets.push_back(
        {"implant",
         QStringLiteral("جراحة زراعة الأسنان - الموقع "),
         true,
         "#009688",
         "straighten",
         {list("cbct_bone_density", "كثافة العظم (Misch)", {{"D1", "D1"}, {"D2", "D2"}, {"D3", "D3"}, {"D4", "D4"}},
               "D2", true),
          number("primary_insertion_torque_ncm", "عزم الشد (Torque N.cm)", "35", true),
          text("implant_system_brand", "نظام وماركة الزرعة *", "Straumann BLX"),
          number("fee_yer", "تكلفة الجراحة والزرعة (YER)", "180000")},
         {toothInteger("tooth_site_fdi"), fromControl("cbct_bone_density"), fromControl("primary_insertion_torque_ncm"),
          fromControl("implant_system_brand"), fromControl("fee_yer")}});
    // Not bound to a tooth: the title gets no number and the body has no tooth field.
    sheets.push_back({"bleaching",
                      QStringLiteral("تبييض الأسنان بالليزر والجماليات"),
                      false,
                      "#FF4081",
                      "auto_awesome",
                      {text("pre_op_shade", "لون الشيد قبل التبييض", "A3.5", true),
                       text("post_op_shade", "لون الشيد المستهدف بعد التبييض", "B1", true),
                       number("fee_yer", "رسوم التبييض (YER)", "30000")},
                      {fromControl("pre_op_shade"), fromControl("post_op_shade"), fromControl("fee_yer")}});
    // The tooth number is sent as text under `primary_tooth_code`, so 55 becomes "55".
    sheets.push_back({"pediatric",
                      QStringLiteral("طب أسنان الأطفال - السن اللبني "),
                      true,
                      "#00838F",
                      "child_care",
                      {list("pulpal_procedure", "علاج العصب للأطفال",
                            {{"vital_pulpotomy_mta", "بتر العصب الحيوي (Pulpotomy MTA)"},
                             {"pulpectomy_metapex", "استئصال العصب (Pulpectomy)"}},
                            "vital_pulpotomy_mta"),
                       list("crown_type_placed", "نوع التاج للأطفال",
                            {{"ssc_stainless_steel", "تاج فولاذي (Stainless Steel Crown)"},
                             {"zirconia_primary_crown", "تاج زيركون للأطفال"}},
                            "ssc_stainless_steel"),
                       number("fee_yer", "رسوم الجلسة (YER)", "15000")},
                      {toothText("primary_tooth_code"), fromControl("pulpal_procedure"),
                       fromControl("crown_type_placed"), fromControl("fee_yer")}});
    sheets.push_back({"perio",
                      QStringLiteral("مخطط دواعم السن وسبر اللثة (Periodontics)"),
                      false,
                      "#FF6F00",
                      "candlestick_chart",
                      {list("aap_staging", "تصنيف المرحلة (AAP/EFP Staging)",
                            {{"Stage_I", "Stage I (Initial)"},
                             {"Stage_II", "Stage II (Moderate)"},
                             {"Stage_III", "Stage III (Severe)"},
                             {"Stage_IV", "Stage IV (Advanced)"}},
                            "Stage_II"),
                       number("fee_yer", "رسوم كشط الجذور والتنظيف (YER)", "20000")},
                      {fromControl("aap_staging"), fromControl("fee_yer")}});
    // The plural key still receives a single tooth, as text: 16 gives "16".
    sheets.push_back(
        {"prostho",
         QStringLiteral("التركيبات الثابتة والعدسات - السن "),
         true,
         "#FF9800",
         "shield_moon",
         {list("preparation_finish_line", "خط الإنهاء",
               {{"deep_chamfer", "Deep Chamfer"}, {"rounded_shoulder", "Shoulder 90°"}}, "deep_chamfer", true),
          list("substrate_material", "المادة (Substrate)",
               {{"zirconia_multilayer", "Zirconia HT+"}, {"emax_cad_press", "IPS E.max"}}, "zirconia_multilayer", true),
          text("final_prescribed_shade", "لون الشيد (VITA 3D Master) *", "2M2"),
          number("fee_yer", "رسوم التاج / العدسة (YER)", "50000")},
         {toothText("teeth_involved_fdi"), fromControl("preparation_finish_line"), fromControl("substrate_material"),
          fromControl("final_prescribed_shade"), fromControl("fee_yer")}});
    // The suture count is typed, so its default goes out as the text "2", whereas the canal count
    // of the root canal sheet comes from a list and goes out as a number.
    sheets.push_back({"oral_surgery",
                      QStringLiteral("جراحة الفم والخلع الجراحي - السن "),
                      true,
                      "#607D8B",
                      "medical_services",
                      {list("extraction_classification", "نوع الخلع الجراحي",
                            {{"simple_forceps", "خلع بسيط بالكلابة (Simple)"},
                             {"surgical_transalveolar", "خلع جراحي مع قص العظم"},
                             {"impacted_mesioangular_II_B", "ضرس عقل منطمر (Impacted II-B)"}},
                            "simple_forceps"),
                       number("sutures_count", "عدد الغرز الجراحية (Sutures)", "2"),
                       number("fee_yer", "رسوم الجراحة والخلع (YER)", "20000")},
                      {toothInteger("tooth_number_fdi"), fromControl("extraction_classification"),
                       fromControl("sutures_count"), fromControl("fee_yer")}});
    // Eight controls make five rows: the class alone, overjet with overbite, upper with lower
    // wire, the next action alone, and the fee with the weeks. Moving a paired control changes who
    // its partner is.
    sheets.push_back(
        {"ortho",
         QStringLiteral("جلسة تقويم الأسنان (Orthodontics)"),
         false,
         "#F44336",
         "alt_route",
         {list("malocclusion_class", "تصنيف Angle لسوء الإطباق",
               {{"Class_I", "Class I (Normal Molar)"},
                {"Class_II_Div1", "Class II Div 1 (Increased Overjet)"},
                {"Class_II_Div2", "Class II Div 2 (Retroclined)"},
                {"Class_III", "Class III (Prognathic Mandible)"}},
               "Class_I"),
          number("overjet_mm", "Overjet (mm)", "2.0", true), number("overbite_percent", "Overbite (%)", "20", true),
          text("upper_arch_wire", "سلك الفك العلوي Active", "0.014 NiTi", true),
          text("lower_arch_wire", "سلك الفك السفلي Active", "0.014 NiTi", true),
          text("next_session_planned_action", "خطة الشد للجلسة القادمة *", "Archwire activation & alignment"),
          number("fee_yer", "رسوم الجلسة (YER)", "15000", true),
          counts("next_activation_weeks", "موعد الجلسة بعد", {2, 3, 4, 6}, 4, arabicWeekForms(), true)},
         {fromControl("malocclusion_class"), fromControl("overjet_mm"), fromControl("overbite_percent"),
          fromControl("upper_arch_wire"), fromControl("lower_arch_wire"), fromControl("next_session_planned_action"),
          fixed("treatment_done_today", "Archwire activation"), fromControl("fee_yer"),
          fromControl("next_activation_weeks")}});
    return sheets;
}

// The pointer refers into `sheet` and is valid as long as that sheet is; null means no control has
// the key.
const PathwayControl *controlOf(const PathwaySheetDefinition &sheet, const QString &key)
{
    for (const PathwayControl &control : sheet.controls)
        if (control.key == key)
            return &control;
    return nullptr;
}

// What one control puts into the payload; a field error for a typed number
// that is not one.
std::variant<Json, QString> controlValue(const PathwayControl &control, const QVariantMap &values)
{
    // A key absent from `values` means the user's entry was not supplied, and the control's
    // default then stands in for it.
    const QVariant given = values.value(control.key);
    if (control.kind == Kind::list) {
        // For a list the entry is an index into the options, not the option's value. An index
        // outside the list falls back to the default: 9 on a list of four options picks the
        // default one.
        const int index = given.isValid() ? given.toInt() : control.defaultIndex;
        const bool inRange = index >= 0 && index < int(control.options.size());
        return control.options.at(inRange ? index : control.defaultIndex).value;
    }
    // An entry that is present but empty is kept, so a field the user cleared is sent as "" and
    // does not return to its default.
    const QString typed = given.isValid() ? given.toString() : control.defaultText;
    // Text goes out exactly as typed, without trimming. A blank number takes the same path and so
    // raises no field error.
    if (control.kind == Kind::text || typed.trimmed().isEmpty())
        return Json(typed.toStdString());
    // A number is sent in its normalised form but remains a string in the body.
    if (const std::optional<QString> normal = typedNumberText(typed))
        return Json(normal->toStdString());
    // The QString alternative of the variant marks an error; a valid text is always wrapped in
    // Json first, so the two cannot be confused.
    return QStringLiteral("أدخل رقماً صحيحاً");
}
}

const std::vector<PathwaySheetDefinition> &pathwaySheets()
{
    // A function-local static is initialised once, even with several threads calling. The vector
    // is const afterwards, so the pointers pathwaySheet returns stay valid.
    static const std::vector<PathwaySheetDefinition> sheets = buildSheets();
    return sheets;
}

// Returns null for a category without a form, so callers must test the result, as definition does.
const PathwaySheetDefinition *pathwaySheet(const QString &category)
{
    for (const PathwaySheetDefinition &sheet : pathwaySheets())
        if (sheet.category == category)
            return &sheet;
    return nullptr;
}

// Walks all payload fields instead of stopping at the first error, so the form can mark each bad
// entry at once. A field with an error is left out of the body, which makes the body complete only
// when `fieldErrors` is empty.
PathwayPayload buildPathwayPayload(const PathwaySheetDefinition &sheet, int tooth, const QVariantMap &values)
{
    PathwayPayload payload{Json::object(), {}};
    for (const PathwayField &field : sheet.payload) {
        const std::string key = field.key.toStdString();
        switch (field.source) {
        case Source::toothInteger:
            payload.body[key] = tooth;
            break;
        case Source::toothText:
            payload.body[key] = QString::number(tooth).toStdString();
            break;
        case Source::fixed:
            payload.body[key] = field.fixed;
            break;
        case Source::control: {
            const auto value = controlValue(*controlOf(sheet, field.key), values);
            if (const QString *error = std::get_if<QString>(&value))
                payload.fieldErrors.insert(field.key, *error);
            else
                payload.body[key] = std::get<Json>(value);
            break;
        }
        }
    }
    return payload;
}

PathwaySheets *PathwaySheets::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PathwaySheets>(engine, js);
}

// Packs the controls into rows of one or two, in their given order, for QML to draw. An unknown
// category gives an empty map.
QVariantMap PathwaySheets::definition(const QString &category, int tooth) const
{
    const PathwaySheetDefinition *sheet = pathwaySheet(category);
    if (!sheet)
        return {};
    // Indexed by the numeric value of the control's kind, so the order here must follow that enum.
    static const char *kinds[] = {"text", "number", "list"};
    QVariantList rows;
    QVariantList pending;
    for (const PathwayControl &control : sheet->controls) {
        // Only the captions go to QML, which is why the entry for a list comes back as an index;
        // controlValue turns it into the option's value again.
        QStringList options;
        for (const PathwayOption &option : control.options)
            options.append(option.label);
        // Both defaults are included whatever the kind: a list uses `defaultIndex`, text and
        // number use `defaultText`.
        const QVariantMap shown{{QStringLiteral("key"), control.key},
                                {QStringLiteral("label"), control.label},
                                {QStringLiteral("kind"), QString::fromLatin1(kinds[int(control.kind)])},
                                {QStringLiteral("defaultText"), control.defaultText},
                                {QStringLiteral("defaultIndex"), control.defaultIndex},
                                {QStringLiteral("options"), options}};
        // A paired control waits for its partner; a lone one stands alone.
        if (!control.paired && !pending.isEmpty()) {
            // Here `pending` holds one paired control whose neighbour turned out to be unpaired;
            // it gets a row of its own so that the order is kept. The QVariant wrapper matters:
            // appending the bare list would add its elements to `rows` one by one instead of as
            // one nested row.
            rows.append(QVariant(pending));
            pending.clear();
        }
        pending.append(shown);
        // An unpaired control closes its row at once, a paired one when it is the second. In the
        // ortho sheet overjet waits with a size of 1, and overbite brings it to 2 and closes the
        // row.
        if (!control.paired || pending.size() == 2) {
            rows.append(QVariant(pending));
            pending.clear();
        }
    }
    // A paired control at the end of the sheet may still be waiting; without this it would be
    // missing from the form.
    if (!pending.isEmpty())
        rows.append(QVariant(pending));
    return {{QStringLiteral("category"), sheet->category},
            // "#" and the number isolated left to right: after Arabic the "#"
            // would otherwise be drawn on the number's far side.
            {QStringLiteral("title"),
             sheet->toothBound ? sheet->title + isolatedLtr(u'#' + QString::number(tooth)) : sheet->title},
            {QStringLiteral("accent"), sheet->accent},
            {QStringLiteral("icon"), sheet->icon},
            {QStringLiteral("rows"), rows}};
}
