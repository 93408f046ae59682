// Resource ids of the print-quality services, shared by their resource script and their code.
#pragma once

// Print data.
#define IDP_CLEANING_RESULT_PAGE 1047
#define IDP_CLEANING_RESULT_PICTURE 1043
#define IDP_PRINT_QUALITY_PICTURE 1114
