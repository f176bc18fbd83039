#include "browser/filter_table.h"

#include "browser/filter_combo_box.h"

namespace velmora {

const FileType FilterTable[7] = {
    {"ASCII形式ファイル",
     "*.VLMR;*.TXT;*.RTF;*.INI;*.BAT;*.SYS;*.LOG;*.HTM;*.CGI;*.CSV;*.BAS;*.PAS;*.DPR;*.DOF;*.MAK;*."
     "C;*.CPP;*.H;"
     "*.HPP;*.RC;*.RC2;*.ASM;*.DSM;*.JAV;*.DAT;*.CNT;*.TIP;*.POV;*.INC;*.DXF;*.WRL;*.TEX;*.ALM;*."
     "URL;*.MEM"},
    {"すべてのファイル", "*.*"},
    {"TXTファイル", "*.VLMR;*.TXT"},
    {"LOGファイル", "*.LOG"},
    {"プログラム関連ファイル",
     "*.BAS;*.PAS;*.DPR;*.DOF;*.MAK;*.C;*.CPP;*.H;*.HPP;*.RC;*.RC2;*.ASM;*.DSM;*.JAV;*.DAT;*.CNT;*."
     "TIP"},
    {"HTMLファイル", "*.HTM"},
    {"TEXファイル", "*.TEX"},
};

const char* const TextFilesMask =
    "*.VLMR;*.TXT;*.RTF;*.DOC;*.INI;*.BAT;*.SYS;*.LOG;*.HTM;*.CGI;*.CSV;*.BAS;*.PAS;*.DPR;*.DOF;*."
    "MAK;*.C;*.CPP;"
    "*.H;*.HPP;*.RC;*.RC2;*.ASM;*.DSM;*.JAV;*.DAT;*.CNT;*.TIP;*.POV;*.INC;*.DXF;*.WRL;*.TEX;*.ALM;*"
    ".URL;*.MEM";

void InstallFilterTable(FilterComboBox& box) {
    // Seven assignments, each of the whole string so far: every one rebuilds the entries and
    // applies entry 1, which changes the file list's mask the first time only.
    box.SetFilter(std::string(FilterTable[0].description) + "|" + FilterTable[0].masks);
    for (std::size_t i = 1; i < std::size(FilterTable); ++i)
        box.SetFilter(box.Filter() + "|" + FilterTable[i].description + "|" + FilterTable[i].masks);
}

}  // namespace velmora
