/*
 * Builds the modal box from its resource template; it has no fields to exchange.
 */
#include "app/AboutDlg.h"

#include "resources/resource_ids.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX, nullptr) {}

void CAboutDlg::DoDataExchange(CDataExchange*) {}
