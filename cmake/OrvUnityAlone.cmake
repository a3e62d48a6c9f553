# Sources compiled on their own in a unity build (ORV_UNITY_BUILD): each defines a file-local name
# (anonymous namespace or static) that another source of the same target defines too, so the two
# cannot share a unit; or it is compiled into two static libraries that one program links, where
# only its own object lets the linker take it from the first library alone. Entries are <target> <source, relative to the top folder>; a source that
# clashes with a neighbour after a change is added here.
set(orv_unity_alone
  orvcore core/codec/OptionTransfer.cpp
  orvcore core/dialog/ReviseDevmode.cpp
  orvcore core/dialog/RevisePrivate.cpp
  orvcore core/dialog/TrackDM.cpp
  orvcore core/kinsoku/FinisherFlagRules.cpp
  orvcore core/kinsoku/ModelRuleLayouts.cpp
  orvcore core/kinsoku/ModelRulePapers.cpp
  orvcore core/mdutil/MdUtilM2.cpp
  orvcore core/kinsoku/OptionRules.cpp
  orvcore core/model/SpcOptionList.cpp
  orvcore core/model/SpcTrayLists.cpp
  orvcore core/printerinfo/InstallOptionPpd.cpp
  orvcore core/printerinfo/LayoutRules.cpp
  orvcore core/printerinfo/ModelLookups.cpp
  orvcore core/printerinfo/PaperLookup.cpp
  orvcore core/printerinfo/ZoomRange.cpp
  orvcore core/settings/DevModeRules.cpp
  orvcore core/settings/DevModeValidate.cpp
  orvcore core/util/FileUtil.cpp
  orvfilter filter/job/SpoolFile.cpp
  orvfilter filter/pagepass/PageLayoutTransform.cpp
  orvfilter filter/pagepass/PagePassRun.cpp
  orvfilter filter/pagepass/PagePassSetup.cpp
  orvfilter filter/stream/PageBands.cpp
  orvrender filter/render/language/PclCommands.cpp
  orvuistrings gui/widgets/PrintfConversions.cpp
  core_settings_tests tests/core/settings/devmode_sample_models_test.cpp
  core_util_tests tests/core/util/owned_place_test.cpp
  dialog_tests tests/core/dialog/track_dm_test.cpp
  kinsoku_tests tests/core/kinsoku/kinsoku_run_test.cpp
  filter_tests tests/filter/job_run_test.cpp
  filter_tests tests/filter/printed_planes_test.cpp
  model_tests tests/core/model/model_setting_lists_test.cpp
  model_tests tests/core/model/model_shared_bytes_test.cpp
  model_tests tests/core/model/model_table_lists_test.cpp
  model_tests tests/core/model/sample_models_test.cpp
  printer_setup_tests tests/gui/setup/overlay_adoption_test.cpp
  printer_setup_tests tests/gui/setup/save_outcome_test.cpp
  render_tests tests/filter/render/page_encode_compress_test.cpp
  ui_resources_tests tests/gui/widgets/resources/resource_files_test.cpp
  e2e_tests tests/e2e/custom_paper_dialog_test.cpp
  e2e_tests tests/e2e/settings_program_test.cpp
  e2e_tests tests/e2e/user_world_test.cpp
  layout_dialog_gui_tests tests/gui/windows/layout-dialogs/zoom_dialog_test.cpp
  output_page_gui_tests tests/gui/windows/output-page/output_page_test.cpp
  printer_setup_gui_tests tests/gui/windows/main-window/save_messages_test.cpp
  printer_setup_gui_tests tests/gui/windows/main-window/waiting_window_test.cpp
  widgets_gui_tests tests/gui/widgets/wrapper_lifetime_test.cpp
)
while(orv_unity_alone)
  list(POP_FRONT orv_unity_alone _target _source)
  if(TARGET ${_target})
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${_source} TARGET_DIRECTORY ${_target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endwhile()
