'The application's own events and helpers shared by its forms
Function Greeting(What)
	Greeting = "Velmora Demo: " & What
End Function

Sub App_Load()
	Sys.Status Greeting("welcome")
End Sub

' A label without a form runs its command here; True keeps a
' label's form from being shown.
Function App_MenuClick(ID, Name, FormName)
	If ID = "Export" Then
		'A chart is drawn, not held in cells: there is nothing to export.
		If ActiveForm.Name = "SalesChart" Then
			MsgBox "A chart has no cells to export. Export a list or the report ""Sales by country"" instead.", vbInformation, "Export"
			App_MenuClick = True
			Exit Function
		End If
		file = App.Path & ActiveForm.Name & ".xlsx"
		ActiveForm.View.ExportToExcel file, True, False
		MsgBox "Exported to " & file, vbInformation, "Export"
		App_MenuClick = True
	End If
End Function
