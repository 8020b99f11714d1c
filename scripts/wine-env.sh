# Environment for every Wine run of the project; source it with the prefix folder as $1.
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the ANSI code page from the locale name: 932 (Shift-JIS), as on a Japanese system.
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8
