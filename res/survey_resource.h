// Resource ids of the usage survey, the progress dialog and the support-code dialog, shared by
// their resource script and their code.
#pragma once

// The survey: ten check boxes in two groups, Submit and Cancel.
#define IDD_UST_QUESTIONAIRE 136
#define IDC_USE_PERSONAL 1037
#define IDC_USE_PART_TIME_HOME_OFFICE 1039
#define IDC_USE_FULL_TIME_HOME_OFFICE 1040
#define IDC_USE_TELECOMMUTER 1041
#define IDC_USE_WORK_FROM_OFFICE 1042
#define IDC_OFFICE_BELOW_10 1044
#define IDC_OFFICE_10_TO_49 1045
#define IDC_OFFICE_50_TO_99 1046
#define IDC_OFFICE_100_TO_499 1047
#define IDC_OFFICE_ABOVE_500 1048
#define IDC_GROUP_HOME 1049
#define IDC_GROUP_OFFICE 1050
#define IDC_SURVEY_SUBMIT 987

// The survey's small dialogs: thanks, no answer chosen, and ask later or never.
#define IDD_QUEST_SUBMIT 137
#define IDD_QUEST_NO_ANSWER 138
#define IDD_QUEST_OPTOUT 139
#define IDC_OPTOUT_ASK_NEXT_TIME 1057
#define IDC_OPTOUT_NEVER 1058
#define IDC_OPTOUT_APPLY 1059
#define IDC_OPTOUT_CANCEL 1060
#define IDS_SURVEY_TITLE 3651

// The progress dialog: the percentage, the bar and Cancel.
#define IDD_PROGRESS 3701
#define IDS_PROGRESS_CAPTION 3702
#define IDC_PROGRESS_BAR 3703
#define IDC_PROGRESS_PERCENT 3708

// The support-code dialog: fourteen values with their labels and check number, five codes with
// theirs.
#define IDD_SUPPORT_CODES 3709
#define IDC_SUPPORT_CODE1 9034
#define IDC_SUPPORT_CODE2 3704
#define IDC_SUPPORT_CODE3 3705
#define IDC_SUPPORT_CODE4 3706
#define IDC_SUPPORT_CODE5 3707
#define IDC_SUPPORT_LABEL_FIRST 3710
#define IDC_SUPPORT_VALUES_CHECK_LABEL 3724
#define IDC_SUPPORT_VALUES_CHECK 3731
#define IDC_SUPPORT_CODES_CHECK 3732
#define IDC_SUPPORT_VALUES_GROUP 3733
#define IDC_SUPPORT_CODES_GROUP 3734
#define IDC_SUPPORT_VALUE1 9036
#define IDC_SUPPORT_VALUE2 9037
#define IDC_SUPPORT_VALUE3 9038
#define IDC_SUPPORT_VALUE4 9039
#define IDC_SUPPORT_VALUE5 9040
#define IDC_SUPPORT_VALUE6 9041
#define IDC_SUPPORT_VALUE7 9042
#define IDC_SUPPORT_VALUE8 9043
#define IDC_SUPPORT_VALUE9 3725
#define IDC_SUPPORT_VALUE10 3726
#define IDC_SUPPORT_VALUE11 3727
#define IDC_SUPPORT_VALUE12 3728
#define IDC_SUPPORT_VALUE13 3729
#define IDC_SUPPORT_VALUE14 3730
#define IDS_OK 7510
