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
		file = App.Path & ActiveForm.Name & ".xlsx"
		ActiveForm.View.ExportToExcel file, True, False
		MsgBox "Exported to " & file, vbInformation, "Export"
		App_MenuClick = True
	End If
End Function
