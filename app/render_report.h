#pragma once

// `RidovAdedu --render-report FILE [--param VALUE]... [--title TEXT] --pdf OUT
// [--data-folder DIR]`: renders a report file to PDF against the database and
// ends. Returns the command's exit code, or -1 when the arguments do not ask
// for it (the program then starts as usual).
int renderReportCommand(int argc, char** argv);
