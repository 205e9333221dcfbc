// Entry points of porotta-tool's subcommands; argv[0] is the subcommand name.
#pragma once

int pqToolRound(int argc, char** argv);
int pqToolPack(int argc, char** argv);
int pqToolRecord(int argc, char** argv);
int pqToolReplay(int argc, char** argv);
