'The application's own events and helpers shared by its forms
Function Greeting(What)
	Greeting = "Velmora Demo: " & What
End Function

Sub App_Load()
	Sys.Status Greeting("welcome")
End Sub

' The record commands of the forms act on the form the user sees: with its
' help page shown (F1), the form comes back first, so that a question names
' a record that is in sight.
Sub ShowForm()
	If Grid.Sheet <> 1 Then ActiveForm.HideHelp
End Sub

' A label without a form runs its command here; True keeps a
' label's form from being shown.
Function App_MenuClick(ID, Name, FormName)
	' Another form replaces the one shown: what was typed there and not saved
	' is asked about first (its KeepShown is True when the user chose Cancel).
	' FormName names only a form already loaded; the label's form key tells.
	If Menu.Item(ID).FormKey <> "" Then
		If Not ActiveForm.Run("KeepShown") Then App_MenuClick = True
		Exit Function
	End If
	If ID = "Export" Then
		'A chart is drawn, not held in cells: there is nothing to export.
		If ActiveForm.Name = "SalesChart" Then
			MsgBox "A chart has no cells to export. Export a list or the report ""Sales by country"" instead.", vbInformation, "Export"
			App_MenuClick = True
			Exit Function
		End If
		file = App.Path & ActiveForm.Name & ".xlsx"
		If Sys.ExistsFile(file) Then
			If MsgBox(file & " already exists." & vbCrLf & "Replace it?", vbYesNo + vbQuestion + vbDefaultButton2, "Export") <> vbYes Then
				App_MenuClick = True
				Exit Function
			End If
		End If
		ActiveForm.View.ExportToExcel file, True, False
		MsgBox "Exported to " & file, vbInformation, "Export"
		App_MenuClick = True
	End If
End Function
