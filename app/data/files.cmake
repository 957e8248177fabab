# Data helpers several features share: the option entry of drop-downs, the GET-to-value load,
# reply lists and record/form readers, the back office's action frame, the kept-rows model, the
# money formatter, the national phone digits, the registered patients list, the patient picker and
# list controller, the dialog controller, the sheet write, the patient and home links and the data
# folder beside the program.
list(APPEND APP_SOURCES
    data/back_office_action.h data/back_office_action.cpp
    data/choice_option.h data/choice_option.cpp
    data/data_folder.h data/data_folder.cpp
    data/dialog_controller.h data/dialog_controller.cpp
    data/form_reading.h data/form_reading.cpp
    data/home_links.h data/home_links.cpp
    data/json_load.h data/json_load.cpp
    data/kept_rows_model.h
    data/money.h data/money.cpp
    data/national_phone.h data/national_phone.cpp
    data/patient_links.h data/patient_links.cpp
    data/patient_list_controller.h data/patient_list_controller.cpp
    data/patient_picker.h data/patient_picker.cpp
    data/record_reading.h data/record_reading.cpp
    data/registered_patients_provider.h data/registered_patients_provider.cpp
    data/reply_lists.h data/reply_lists.cpp
    data/sheet_write_controller.h data/sheet_write_controller.cpp
    data/typed_number.h data/typed_number.cpp
)
