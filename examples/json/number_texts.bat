@echo off
rem The host runs this batch file with JWC_TEMP.TXT beside lumo-json.exe: the texts of layer
rem group 0, layer 1 are numbered "No.1", "No.2", ... from left to right and the points go.
rem Whatever fails on the way, lumo-json write finds no whole document and leaves JWC_TEMP.TXT.
cd /d "%~dp0"
lumo-json.exe read | python number_texts.py 0 1 | lumo-json.exe write
